/*
 * Tells whether a word of a scene is reserved and whether it is a directive's, and hands out the
 * list of reserved words. Two constant arrays are the source; each of the two tests keeps a
 * WordSet of its own, filled from one array on the first call and only read after that. WordSet
 * hashes a word to a slot and steps on until it meets the word or a free slot, so filling and
 * looking up must walk the slots alike. Words compare byte for byte: "sphere" is a keyword,
 * "Sphere" is not.
 */
#include "platform/scene/scene_words.h"

#include <array>
#include <cstdint>
#include <iterator>

namespace plat {

namespace {

// Every word that povray 3.7 refuses as a declared name, in the order of the
// alphabet; the built-in names it lets a scene declare again (image_width,
// clock_delta, ...) are none.
constexpr std::string_view kKeywords[] = {
    // The reserved words: scripts/scene-words writes them.
    "aa_level", "aa_threshold", "abs", "absorption", "accuracy", "acos", "acosh", "adaptive",
    "adc_bailout", "agate", "agate_turb", "albedo", "all", "all_intersections", "alpha", "altitude",
    "always_sample", "ambient", "ambient_light", "angle", "anisotropy", "aoi", "aperture", "append",
    "arc_angle", "area_illumination", "area_light", "array", "asc", "ascii", "asin", "asinh",
    "assumed_gamma", "atan", "atan2", "atanh", "autostop", "average", "b_spline", "background",
    "bezier_spline", "bicubic_patch", "bitwise_and", "bitwise_or", "bitwise_xor", "black_hole",
    "blob", "blue", "blur_samples", "bmp", "bokeh", "bounded_by", "box", "boxed", "bozo", "break",
    "brick", "brick_size", "brightness", "brilliance", "bump_map", "bump_size", "bumps", "camera",
    "case", "caustics", "ceil", "cells", "charset", "checker", "chr", "circular", "clipped_by",
    "clock", "clock_on", "collect", "color", "color_map", "colour", "colour_map", "component",
    "composite", "concat", "cone", "confidence", "conic_sweep", "conserve_energy", "contained_by",
    "control0", "control1", "coords", "cos", "cosh", "count", "crackle", "crand", "cube", "cubic",
    "cubic_spline", "cubic_wave", "cutaway_textures", "cylinder", "cylindrical", "datetime",
    "debug", "declare", "default", "defined", "degrees", "density", "density_file", "density_map",
    "dents", "deprecated", "df3", "difference", "diffuse", "dimension_size", "dimensions",
    "direction", "disc", "dispersion", "dispersion_samples", "dist_exp", "distance", "div",
    "double_illuminate", "dtag", "eccentricity", "else", "elseif", "emission", "end", "error",
    "error_bound", "evaluate", "exp", "expand_thresholds", "exponent", "exr", "exterior",
    "extinction", "face_indices", "facets", "fade_color", "fade_colour", "fade_distance",
    "fade_power", "falloff", "falloff_angle", "false", "fclose", "file_exists", "filter", "finish",
    "fisheye", "flatness", "flip", "floor", "focal_point", "fog", "fog_alt", "fog_offset",
    "fog_type", "fopen", "for", "form", "frequency", "fresnel", "function", "gamma", "gather",
    "gif", "global_lights", "global_settings", "gradient", "granite", "gray", "gray_threshold",
    "green", "hdr", "height_field", "hexagon", "hf_gray_16", "hierarchy", "hollow", "hypercomplex",
    "if", "ifdef", "iff", "ifndef", "image_map", "image_pattern", "importance", "include", "inside",
    "inside_vector", "int", "interior", "interior_texture", "internal", "interpolate",
    "intersection", "intervals", "inverse", "ior", "irid", "irid_wavelength", "isosurface",
    "jitter", "jpeg", "julia", "julia_fractal", "lambda", "lathe", "leopard", "light_group",
    "light_source", "linear_spline", "linear_sweep", "ln", "load_file", "local", "location", "log",
    "look_at", "looks_like", "low_error_factor", "macro", "magnet", "major_radius", "mandel",
    "map_type", "marble", "material", "material_map", "matrix", "max", "max_extent", "max_gradient",
    "max_intersections", "max_iteration", "max_sample", "max_trace", "max_trace_level",
    "maximum_reuse", "media", "media_attenuation", "media_interaction", "merge", "mesh", "mesh2",
    "mesh_camera", "metallic", "method", "metric", "min", "min_extent", "minimum_reuse",
    "mm_per_unit", "mod", "mortar", "natural_spline", "nearest_count", "no", "no_bump_scale",
    "no_image", "no_radiosity", "no_reflection", "no_shadow", "noise_generator", "normal",
    "normal_indices", "normal_map", "normal_vectors", "now", "number_of_sides", "number_of_tiles",
    "number_of_waves", "object", "octaves", "off", "offset", "omega", "omnimax", "on", "once",
    "onion", "open", "orient", "orientation", "orthographic", "ovus", "panoramic", "parallel",
    "parametric", "pass_through", "pattern", "pavement", "perspective", "pgm", "phase", "phong",
    "phong_size", "photons", "pi", "pigment", "pigment_map", "pigment_pattern", "planar", "plane",
    "png", "point_at", "poly", "poly_wave", "polygon", "polynomial", "pot", "pow", "ppm",
    "precision", "precompute", "premultiplied", "pretrace_end", "pretrace_start", "prism", "prod",
    "projected_through", "pwr", "quadratic_spline", "quadric", "quartic", "quaternion",
    "quick_color", "quick_colour", "quilted", "radial", "radians", "radiosity", "radius", "rainbow",
    "ramp_wave", "rand", "range", "ratio", "read", "reciprocal", "recursion_limit", "red",
    "reflection", "reflection_exponent", "refraction", "render", "repeat", "rgb", "rgbf", "rgbft",
    "rgbt", "right", "ripples", "rotate", "roughness", "samples", "save_file", "scale",
    "scallop_wave", "scattering", "seed", "select", "shadowless", "sin", "sine_wave", "sinh",
    "sint16be", "sint16le", "sint32be", "sint32le", "sint8", "size", "sky", "sky_sphere", "slice",
    "slope", "slope_map", "smooth", "smooth_triangle", "solid", "sor", "spacing", "specular",
    "sphere", "sphere_sweep", "spherical", "spiral1", "spiral2", "spline", "split_union",
    "spotlight", "spotted", "sqr", "sqrt", "square", "srgb", "srgbf", "srgbft", "srgbt",
    "statistics", "steps", "str", "strcmp", "strength", "strlen", "strlwr", "strupr", "sturm",
    "substr", "subsurface", "sum", "superellipsoid", "switch", "sys", "t", "tan", "tanh", "target",
    "text", "texture", "texture_list", "texture_map", "tga", "thickness", "threshold", "tiff",
    "tightness", "tile2", "tiles", "tiling", "tolerance", "toroidal", "torus", "trace", "transform",
    "translate", "translucency", "transmit", "triangle", "triangle_wave", "triangular", "true",
    "ttf", "turb_depth", "turbulence", "type", "u", "u_steps", "uint16be", "uint16le", "uint8",
    "ultra_wide_angle", "undef", "union", "up", "use_alpha", "use_color", "use_colour", "use_index",
    "utf8", "uv_indices", "uv_mapping", "uv_vectors", "v", "v_steps", "val", "variance",
    "vaxis_rotate", "vcross", "vdot", "version", "vertex_vectors", "vlength", "vnormalize",
    "vrotate", "vstr", "vturbulence", "warning", "warp", "water_level", "waves", "while", "width",
    "wood", "wrinkles", "write", "x", "xyz", "y", "yes", "z",
    // The end of the reserved words.
};

// The words after '#', each a reserved word too.
constexpr std::string_view kDirectives[] = {
    "break", "case", "debug", "declare", "default", "else", "elseif", "end", "error", "fclose",
    "fopen", "for", "if", "ifdef", "ifndef", "include", "local", "macro", "range", "read",
    "render", "statistics", "switch", "undef", "version", "warning", "while", "write",
};

// The editor asks for every word of every line it draws, so the words are
// found in a small open-addressed table of their own by a cheap hash, kept
// at most half full whatever the words' count.
template <size_t N>
class WordSet {
 public:
  // Takes the array by reference so that N, and with it the size of the table, is deduced from the
  // array: a word added there needs no other change. No word may be empty, since an empty view is
  // what marks a free slot. A word given twice would take two slots and be found at the first.
  explicit WordSet(const std::string_view (&words)[N]) {
    for (std::string_view w : words) {
      // Linear probing: a word whose slot is taken goes to the next free one. The remainder leads
      // from the last slot back to the first, so in a table of 64 slots, slot 63 is followed by
      // slot 0.
      size_t at = Hash(w);
      while (!slots_[at].empty()) at = (at + 1) % kSlots;
      // Only the view is stored, not the characters, so the words must outlive the set; string
      // literals do.
      slots_[at] = w;
    }
  }
  // An empty word gives false: no filled slot equals it, and the walk ends at the first free one.
  bool Has(std::string_view word) const {
    // The walk comes to an end because at least half of the slots are free. A free slot proves the
    // word absent only because words are never taken out: a slot emptied later would cut off the
    // words that had stepped past it.
    for (size_t at = Hash(word); !slots_[at].empty(); at = (at + 1) % kSlots)
      if (slots_[at] == word) return true;
    return false;
  }

 private:
  // The smallest power of two that is at least twice the count. For the 28 directives the bound is
  // 56, so slots doubles from 1 up to 64 and stops there, with 28 of the 64 to be filled.
  static constexpr size_t SlotsFor(size_t words) {
    size_t slots = 1;
    while (slots < 2 * words) slots *= 2;
    return slots;
  }
  // Known at compile time, so the slots are a plain array inside the set and neither filling nor
  // lookup allocates. As it is a power of two, the remainder by it just keeps the low bits of the
  // hash.
  static constexpr size_t kSlots = SlotsFor(N);
  static size_t Hash(std::string_view w) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast makes a byte above 127 count as 128 to 255 whether char is signed or not;
    // sign-extended, it would flip the high bits of h as well. The product wraps modulo 2^32,
    // which is defined for unsigned numbers and part of the hash.
    for (char c : w) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h % kSlots;
  }
  std::array<std::string_view, kSlots> slots_{};
};

}  // namespace

bool IsSceneKeyword(std::string_view word) {
  // Built once, even if several threads make the first call together, and kept until the program
  // ends.
  static const WordSet words(kKeywords);
  return words.Has(word);
}

// Both tests are true of "declare", but only IsSceneKeyword is true of "sphere", so a caller that
// tells the two kinds apart has to ask this one first.
bool IsSceneDirective(std::string_view word) {
  static const WordSet words(kDirectives);
  return words.Has(word);
}

// The braces pick the vector's range constructor, as a pointer into the table is not itself a
// string_view. Each call makes a new vector of views; the order is the table's own, as nothing
// sorts here.
std::vector<std::string_view> SceneKeywords() { return {std::begin(kKeywords), std::end(kKeywords)}; }

}  // namespace plat
