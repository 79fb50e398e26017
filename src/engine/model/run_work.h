#pragma once
// Arrays and values that one routine of the run subsystem keeps for itself.
// They live in the engine state (never in function-local statics), so a fresh
// state really is fresh, and they persist between calls like every record.
#include "engine/model/array.h"
#include "engine/model/records.h"

namespace korvu {

// A field of a report record as written, kept with the value it was
// formatted for (none while `known` is false); `stored` bytes of text, the
// field's width padded as the layout writer stores a formatted field.
template <int stored>
struct kept_field {
  bool known;
  double value;
  char text[stored];
};

struct run_work {
  // Pile values as the input data file gave them, kept for the input echo
  // and the derived pile values (the records hold converted forms).
  double total_length_as_read;    // ft / m: total pile length TL
  double batter_degrees_as_read;  // degrees
  double outer_diameter_as_read;  // in / mm, before the non-circular rule
  double tip_area_as_read;        // in2 / m2, before the English division by 144
  double pile_perimeter;          // in / mm; 0 for a circular pile
  // Texts of the input echo that keep their contents between calls.
  fixed_text<3> unit_modulus;     // "PSI" / "KPA"
  fixed_text<4> soil_type_label;  // "SAND", "CLAY", "SILT"
  // The report header's last split path and clock reading.
  fixed_text<3> path_drive;        // "C: " where the platform has drives, else blank
  fixed_text<256> path_directory;  // with its trailing separator
  fixed_text<256> path_base_name;  // up to the last dot
  fixed_text<5> path_extension;    // from the last dot, the dot included
  array1<int, 8> date_values;      // year, month, day, UTC offset (min), hour, min, s, ms
  // The sublayer builder's values that carry from sublayer to sublayer and
  // from pass 1 to pass 2; both start anew once per call.
  double limit_depth;        // ft / m: depth below which the stress is held constant
  double spt_working_angle;  // degrees: last friction angle estimated from a blow count
  // The pile length field (F7.2) of each node in the capacity tables and
  // their plot rows: every table of a run prints the same node lengths.
  array1<kept_field<8>, max_nodes> table_length_fields;
};

}  // namespace korvu
