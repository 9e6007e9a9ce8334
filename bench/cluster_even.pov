// The cluster road's benchmark scene of even rows: the camera looks straight
// down on a chequered plane lit by a 12x12 area light, so that every row
// costs about the same and the bands end together.
camera { location <0, 10, 0> look_at <0, 0, 0> }
light_source { <0, 10, 0> color rgb 1 area_light <4, 0, 0>, <0, 0, 4>, 12, 12 }
plane { y, 0 pigment { checker rgb 1 rgb 0.2 } }
