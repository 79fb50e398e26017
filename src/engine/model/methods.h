#pragma once
// The two numberings of the nine capacity methods.
//
// Flag order: the order of method_flags in the input data file, the values of
// tz_method and the slots of method_side_resistance and
// method_node_unit_friction.
// Code order: method_code, stored before each tip computation, and the index
// of the per-code arrays (method_friction_pairs, plug_state, tip copies).
// Code 9, the user-specified method, runs only for tension loading.

namespace korvu {

enum class flag : int {
  fhwa = 1,
  usace = 2,
  lambda = 3,
  api = 4,
  user = 5,  // "GENERAL METHOD"
  ngi = 6,
  icp_mtd = 7,
  fugro = 8,
  uwa = 9,
};

enum class code : int {
  fhwa = 1,
  usace = 2,
  lambda = 3,
  api = 4,
  ngi = 5,
  icp_mtd = 6,
  fugro = 7,
  uwa = 8,
  user = 9,
};

inline constexpr int method_count = 9;

constexpr code code_of(flag f) {
  switch (f) {
    case flag::fhwa:
      return code::fhwa;
    case flag::usace:
      return code::usace;
    case flag::lambda:
      return code::lambda;
    case flag::api:
      return code::api;
    case flag::user:
      return code::user;
    case flag::ngi:
      return code::ngi;
    case flag::icp_mtd:
      return code::icp_mtd;
    case flag::fugro:
      return code::fugro;
    case flag::uwa:
      return code::uwa;
  }
  return code::fhwa;
}

constexpr flag flag_of(code c) {
  switch (c) {
    case code::fhwa:
      return flag::fhwa;
    case code::usace:
      return flag::usace;
    case code::lambda:
      return flag::lambda;
    case code::api:
      return flag::api;
    case code::ngi:
      return flag::ngi;
    case code::icp_mtd:
      return flag::icp_mtd;
    case code::fugro:
      return flag::fugro;
    case code::uwa:
      return flag::uwa;
    case code::user:
      return flag::user;
  }
  return flag::fhwa;
}

}  // namespace korvu
