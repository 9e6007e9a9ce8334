/*
 * Answers whether a word belongs to the scene language's keywords or to its directives, by exact
 * and case-sensitive match. Each of the two lists is loaded into a hash table on the first
 * question about it, and after that the tables are only read. A question hashes the word and walks
 * from that slot until it meets the word or a free slot. LineScanner cuts the words out of a line
 * and asks here, so a word is coloured only if it stands in the right list exactly as the scanner
 * cuts it.
 */
#include "platform/scene/scene_words.h"

#include <array>
#include <cstdint>

namespace plat {

namespace {

// In the order of the alphabet, so that a reader finds a word.
constexpr std::string_view kKeywords[] = {
    "aa_level", "aa_threshold", "abs", "absorption", "accuracy", "acos", "acosh", "adaptive",
    "adc_bailout", "agate", "agate_turb", "all", "all_intersections", "alpha", "altitude",
    "always_sample", "ambient", "ambient_light", "angle", "aperture", "append", "arc_angle",
    "area_illumination", "area_light", "array", "asc", "ascii", "asin", "asinh", "assumed_gamma",
    "atan", "atan2", "atanh", "autostop", "average", "b_spline", "background", "bezier_spline",
    "bicubic_patch", "black_hole", "blob", "blue", "blur_samples", "bounded_by", "box", "boxed",
    "bozo", "brick", "brick_size", "brightness", "brilliance", "bump_map", "bump_size", "bumps",
    "camera", "caustics", "ceil", "cells", "charset", "checker", "chr", "circular", "clipped_by",
    "clock", "clock_delta", "clock_on", "collect", "color", "color_map", "colour", "colour_map",
    "component", "composite", "concat", "cone", "confidence", "conic_sweep", "conserve_energy",
    "contained_by", "control0", "control1", "coords", "cos", "cosh", "count", "crackle", "crand",
    "cube", "cubic", "cubic_spline", "cubic_wave", "cutaway_textures", "cylinder", "cylindrical",
    "defined", "density", "density_file", "density_map", "dents", "df3", "difference", "diffuse",
    "dimension_size", "dimensions", "direction", "disc", "dispersion", "dispersion_samples", "dist_exp",
    "distance", "div", "double_illuminate", "eccentricity", "emission", "error_bound", "evaluate",
    "exp", "expand_thresholds", "exponent", "exterior", "extinction", "face_indices", "facets",
    "fade_color", "fade_colour", "fade_distance", "fade_power", "falloff", "falloff_angle", "false",
    "file_exists", "filter", "final_clock", "final_frame", "finish", "fisheye", "flatness", "flip",
    "floor", "focal_point", "fog", "fog_alt", "fog_offset", "fog_type", "form", "frame_number",
    "frequency", "fresnel", "function", "gather", "gif", "global_lights", "global_settings",
    "gradient", "granite", "gray", "gray_threshold", "green", "hexagon", "hf_gray_16", "hierarchy",
    "hollow", "hypercomplex", "iff", "image_height", "image_map", "image_pattern", "image_width",
    "initial_clock", "initial_frame", "inside", "inside_vector", "int", "interior", "interior_texture",
    "internal", "interpolate", "intersection", "intervals", "inverse", "ior", "irid", "irid_wavelength",
    "isosurface", "jitter", "jpeg", "julia", "julia_fractal", "lambda", "lathe", "leopard",
    "light_group", "light_source", "linear_spline", "linear_sweep", "ln", "load_file", "location",
    "log", "look_at", "looks_like", "low_error_factor", "magnet", "major_radius", "mandel",
    "map_type", "marble", "material", "material_map", "matrix", "max", "max_extent", "max_gradient",
    "max_intersections", "max_iteration", "max_sample", "max_trace", "max_trace_level", "media",
    "media_attenuation", "media_interaction", "merge", "mesh", "mesh2", "metallic", "method",
    "metric", "min", "min_extent", "minimum_reuse", "mod", "mortar", "natural_spline", "nearest_count",
    "no", "no_bump_scale", "no_image", "no_radiosity", "no_reflection", "no_shadow", "noise_generator",
    "normal", "normal_indices", "normal_map", "normal_vectors", "number_of_waves", "object", "octaves",
    "off", "offset", "omega", "omnimax", "on", "once", "onion", "open", "orient", "orientation",
    "orthographic", "panoramic", "parallel", "parametric", "pass_through", "pattern", "perspective",
    "pgm", "phase", "phong", "phong_size", "photons", "pi", "pigment", "pigment_map", "pigment_pattern",
    "planar", "plane", "png", "point_at", "poly", "poly_wave", "polygon", "pot", "pow", "ppm",
    "precision", "precompute", "pretrace_end", "pretrace_start", "prism", "prod", "projected_through",
    "pwr", "quadratic_spline", "quadric", "quartic", "quaternion", "quick_color", "quick_colour",
    "quilted", "radial", "radians", "radiosity", "radius", "rainbow", "ramp_wave", "rand", "ratio",
    "reciprocal", "recursion_limit", "red", "reflection", "reflection_exponent", "refraction",
    "repeat", "rgb", "rgbf", "rgbft", "rgbt", "right", "ripples", "rotate", "roughness", "samples",
    "save_file", "scale", "scallop_wave", "scattering", "seed", "select", "shadowless", "sin",
    "sine_wave", "sinh", "size", "sky", "sky_sphere", "slice", "slope", "slope_map", "smooth",
    "smooth_triangle", "solid", "sor", "spacing", "specular", "sphere", "sphere_sweep", "spherical",
    "spiral1", "spiral2", "spline", "split_union", "spotlight", "spotted", "sqr", "sqrt", "srgb",
    "srgbf", "srgbft", "srgbt", "str", "strcmp", "strength", "strlen", "strlwr", "strupr", "sturm",
    "substr", "sum", "superellipsoid", "sys", "t", "tan", "tanh", "target", "text", "texture",
    "texture_list", "texture_map", "tga", "thickness", "threshold", "tiff", "tightness", "tile2",
    "tiles", "tolerance", "toroidal", "torus", "trace", "transform", "translate", "transmit",
    "triangle", "triangle_wave", "true", "ttf", "turb_depth", "turbulence", "type", "u",
    "u_steps", "ultra_wide_angle", "union", "up", "use_alpha", "use_color", "use_colour", "use_index",
    "utf8", "uv_indices", "uv_mapping", "uv_vectors", "v", "v_steps", "val", "variance", "vaxis_rotate",
    "vcross", "vdot", "vertex_vectors", "vlength", "vnormalize", "vrotate", "vstr", "vturbulence",
    "warp", "water_level", "waves", "width", "wood", "wrinkles", "x", "y", "yes", "z",
};

// Words the scanner looks up only after a '#'. One that is missing from the keywords, such as
// while, stays plain text without its '#'. The scanner reads the whole word before it asks, so
// elseif is never taken for else.
constexpr std::string_view kDirectives[] = {
    "break", "case", "debug", "declare", "default", "else", "elseif", "end", "error", "fclose",
    "fopen", "for", "if", "ifdef", "ifndef", "include", "local", "macro", "range", "read",
    "render", "statistics", "switch", "undef", "version", "warning", "while", "write",
};

// The editor asks for every word of every line it draws, so the words are
// found in a small open-addressed table of their own by a cheap hash.
class WordSet {
 public:
  // N is deduced from the array, so the size check below follows the list as words are added. The
  // slots view the caller's characters and copy nothing: the words must outlive the set, as the
  // literals above do.
  template <size_t N>
  explicit WordSet(const std::string_view (&words)[N]) {
    // With 1024 slots a list may have up to 512 words. The free slots are also what ends the loops
    // in the constructor and in Has: in a full table, a search for an unlisted word would go round
    // for ever.
    static_assert(N * 2 <= kSlots, "the table stays at most half full");
    // The order of the list affects only which of two colliding words gets the nearer slot, not
    // what is found. A word listed twice would just take a second slot.
    for (std::string_view w : words) {
      // A taken slot sends the word on to the next one, and from slot 1023 on to slot 0. Has must
      // take the same steps, or it would miss words that were moved on.
      size_t at = Hash(w);
      while (!slots_[at].empty()) at = (at + 1) % kSlots;
      // An empty view marks a free slot, so an empty word cannot be a member: its slot would still
      // count as free.
      slots_[at] = w;
    }
  }
  // The empty word, which the scanner passes for a '#' with no word after it, equals no filled
  // slot and so gives false.
  bool Has(std::string_view word) const {
    // Stopping at the first free slot is right because words are never removed: had the word been
    // listed, the constructor would have put it there or earlier.
    for (size_t at = Hash(word); !slots_[at].empty(); at = (at + 1) % kSlots)
      if (slots_[at] == word) return true;
    return false;
  }

 private:
  // A power of two, so the remainder in Hash is simply the low ten bits. A larger table needs only
  // this number changed, at the cost of one string_view for each slot.
  static constexpr size_t kSlots = 1024;
  // For the word x the low ten bits start as 453, become 445 after the exclusive or with 120, and
  // 135 after the multiplication, so its search starts at slot 135.
  static size_t Hash(std::string_view w) {
    uint32_t h = 2166136261u;  // FNV-1a
    // The cast keeps a byte above 127 from being sign-extended where char is signed, so the hash
    // is the same on every platform. The product wraps at 32 bits, which is defined for unsigned
    // numbers.
    for (char c : w) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
    return h % kSlots;
  }
  std::array<std::string_view, kSlots> slots_{};
};

}  // namespace

// LineScanner asks only about words whose first byte is 'a' or higher. A keyword added with a
// capital or an underscore in front would be found here but never coloured.
bool IsSceneKeyword(std::string_view word) {
  // Built on the first call, and C++ lets only one thread do it while others wait. Later calls
  // share the table without a lock of their own, since Has changes nothing.
  static const WordSet words(kKeywords);
  return words.Has(word);
}

// The scanner has already skipped the '#' and any blanks after it; a word passed with its '#'
// would not be found.
bool IsSceneDirective(std::string_view word) {
  static const WordSet words(kDirectives);
  return words.Has(word);
}

}  // namespace plat
