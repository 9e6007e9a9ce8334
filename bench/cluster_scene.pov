// The cluster road's benchmark scene: the tests' sphere on a chequered
// plane, lit by a 12x12 area light, so that a 640x480 render with every
// pixel anti-aliased takes seconds, as a scene worth a cluster does.
camera { location <0, 2, -5> look_at <0, 0.5, 0> }
light_source { <5, 10, -5> color rgb 1 area_light <2, 0, 0>, <0, 0, 2>, 12, 12 }
sphere { <0, 1, 0>, 1 pigment { checker rgb <1, 0, 0> rgb <0, 0, 1> scale 0.3 } finish { reflection 0.3 } }
plane { y, 0 pigment { checker rgb 1 rgb 0.2 } }
background { rgbt <0.2, 0.3, 0.5, 0.5> }
