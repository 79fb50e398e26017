#include "engine/run/run_control_file.h"

#include <string>
#include <string_view>

#include "engine/format/layout_writer.h"
#include "engine/model/input_error.h"

namespace korvu {
namespace {

constexpr record_layout input_prompt_layout{
    "(/, /, 7X, 'ENTER A FILE NAME FOR YOUR INPUT FILE.', /, ' ENTER >')"};
constexpr record_layout output_prompt_layout{
    "(/, /, 7X, 'ENTER A FILE NAME FOR YOUR OUTPUT FILE.', /, ' ENTER >')"};
constexpr record_layout plot_prompt_layout{
    "(/, /, 7X, 'ENTER A FILE NAME FOR YOUR GRAPHIC DATA FILE.', /, ' ENTER >')"};

constexpr int path_width = 255;
// A path record is read wider than the path so that a longer one is seen.
constexpr int path_record_width = 4096;

// One console answer of the fallback, cut to a path's width.
std::string read_console_line(std::FILE* console_input, std::string_view what) {
  std::string line;
  bool got_any = false;
  if (console_input != nullptr) {
    for (int c = std::fgetc(console_input); c != EOF; c = std::fgetc(console_input)) {
      got_any = true;
      if (c == '\n') break;
      line.push_back(static_cast<char>(c));
    }
  }
  if (!got_any)
    throw input_error("the console gave no answer to the prompt for the " + std::string(what) +
                      " name");
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > static_cast<std::size_t>(path_width)) line.resize(path_width);
  return line;
}

void ask_on_console(engine_state& s, std::FILE* console_input) {
  auto ask = [&](const record_layout& prompt_layout, fixed_text<255>& name, std::string_view what) {
    write_layout(s.files.console, prompt_layout);
    if (s.files.console.file != nullptr) std::fflush(s.files.console.file);
    name.assign(read_console_line(console_input, what));
  };
  ask(input_prompt_layout, s.names.input_file_name, "input file");
  ask(output_prompt_layout, s.names.output_file_name, "output file");
  ask(plot_prompt_layout, s.names.plot_file_name, "graphic data file");
}

}  // namespace

// A longer path would otherwise be cut to 255 characters and open some other
// file.
bool is_unusable_path(std::string_view record) {
  bool blank = true;
  for (std::size_t i = 0; i < record.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(record[i]);
    if (c == ' ') continue;
    if (c < 0x20 || c == 0x7f) return true;
    if (i >= static_cast<std::size_t>(path_width)) return true;
    blank = false;
  }
  return blank;
}

void read_run_control_file(engine_state& s) { read_run_control_file(s, stdin); }

void read_run_control_file(engine_state& s, std::FILE* console_input) {
  input_file in;
  in.open("names.dat", "run-control file");
  s.names.version_string.assign(in.read_text(12));
  in.read_text(256);
  in.read_text(256);
  int not_used = 0;
  in.read_list({&not_used});

  fixed_text<255>* const paths[] = {&s.names.input_file_name, &s.names.output_file_name,
                                    &s.names.plot_file_name, &s.names.cpt_file_name};
  for (fixed_text<255>* path : paths) {
    const std::string record = in.read_text(path_record_width);
    if (is_unusable_path(record)) {
      // The remaining records are not read; the CPT path keeps what it held.
      in.close();
      ask_on_console(s, console_input);
      return;
    }
    path->assign(record);
  }
  in.close();
}

// Header: cpt_file_flag (not used), cpt_point_count; then per point
// cpt_depth(j) [ft / m] and cpt_qc(j) [psf / kPa], stored as read.
void read_cpt_data_file(engine_state& s, input_file& in) {
  int cpt_file_flag = 0;
  int count = 0;
  in.read_list({&cpt_file_flag, &count});
  if (count > max_cpt_points)
    in.fail("gives " + std::to_string(count) + " CPT points, more than the " +
            std::to_string(max_cpt_points) + " the engine can hold");
  s.cpt.cpt_point_count = count;
  for (int j = 1; j <= count; ++j) {
    double depth = 0;
    double qc = 0;
    in.read_list({&depth, &qc});
    s.cpt.cpt_depth(j) = depth;
    s.cpt.cpt_qc(j) = qc;
  }
}

}  // namespace korvu
