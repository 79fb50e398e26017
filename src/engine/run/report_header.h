#pragma once
#include <string_view>

#include "engine/model/state.h"

namespace korvu {

// The banner (console and report), the file-name lines and the date block.
// Opens the report file (output_file_name) after the console banner, unless
// a stream is already attached to the report (tests capture it).
void write_report_header(engine_state& s);

// Splits `path` into w.path_drive, path_directory, path_base_name and
// path_extension: trailing blanks dropped, made absolute from the current
// working directory with . and .. resolved, then cut at the last separator
// and the last dot. A path that cannot be made absolute (empty, or longer
// than 259 characters once absolute) leaves all four parts blank. Without
// drive letters (POSIX) the drive is blank and the directory starts with /.
void split_path(run_work& w, std::string_view path);

// Fills w.date_values with the civil date and time of the report: from
// SOURCE_DATE_EPOCH (seconds since 1970-01-01 UTC) when it is set to a
// whole number, shown in the zone TZ names, or in UTC when TZ is unset or
// empty; else from the system clock in local time.
void read_date_values(run_work& w);

}  // namespace korvu
