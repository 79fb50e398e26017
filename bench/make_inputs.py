#!/usr/bin/env python3
"""Writes the benchmark's input sets: the maximal run, near every storage
limit of the engine, and the same run at a half and a quarter of its
sublayers and nodes.

    python3 bench/make_inputs.py

The maximal run: English units, an open steel pipe 14 in by 97.4 ft with the
soil plug computed, in 40 layers (80 soil rows) of sand, clay and silt down
to 100 ft; 500 sublayers at a length increment of 0.2 ft; a CPT data file of
1000 points; all nine methods selected with the CPT methods switched on and
user unit values in every row; print interval 1, so 488 printed nodes and as
many load-transfer segments; 100 verification depths, 100 t-z multiplier
rows and 20 user tip movements. The smaller sets differ only in the length
increment (0.4 and 0.8 ft: 250 and 125 sublayers, 244 and 122 nodes).

Writes bench/inputs/{full,half,quarter}/ and a copy of the full set into the
end-to-end case tests/cases/maximal_run/ (whose expected files the case
driver regenerates with KORVU_UPDATE_GOLDEN=1).
"""
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent

LAYERS = 40
LAYER_THICKNESS = 2.5  # ft
PROFILE_BOTTOM = 100.0  # ft
PILE_LENGTH = 97.4  # ft, 487 increments of 0.2 ft
CPT_POINTS = 1000
VERIFICATION_DEPTHS = 100
MULTIPLIER_ROWS = 100
TIP_MOVEMENTS = 20


def fmt(x):
    """A number as the front-end writes it: no trailing zeros."""
    text = f"{x:.6f}".rstrip("0").rstrip(".")
    return text if text not in ("", "-0") else "0"


def soil_rows():
    """Two rows (top and bottom) per layer; sand, clay and silt in turn."""
    rows = []
    for layer in range(LAYERS):
        top = layer * LAYER_THICKNESS
        for end, depth in enumerate((top, top + LAYER_THICKNESS)):
            z = depth
            kind = layer % 3
            unit_weight = 118 if z < 10 else 60 + (layer % 4)
            user_friction = 300 + 20 * layer + 10 * end  # psf
            user_bearing = 8000 + 1500 * layer + 500 * end  # psf
            lrfd_friction = 0.8 if layer % 5 == 4 else 1.0
            lrfd_bearing = 0.7 if layer % 7 == 6 else 1.0
            peak = 0.1 + 0.01 * (layer % 5)  # in
            if kind == 0:  # sand: friction angle, blow count, cone resistance
                phi = 30 + (layer % 9) + 0.5 * end
                r10 = [z, 1, 0.8 + 0.02 * (layer % 4), unit_weight, phi, 0]
                r11 = [0, 0, 0, 15 + layer % 20 + end, 0, -1,
                       60000 + 2500 * layer + 1000 * end,
                       user_friction, user_bearing, lrfd_friction, lrfd_bearing,
                       0, peak, 0]
            elif kind == 1:  # clay: strengths, yield stress ratio, PI
                su = 700 + 60 * layer + 100 * end  # psf
                r10 = [z, 2, 0, unit_weight - 5, 0, 0]
                r11 = [0, 0, su, 0.6 * su, 1.5 + 0.1 * (layer % 5),
                       15 + layer % 30, 0,
                       user_friction, user_bearing, lrfd_friction, lrfd_bearing,
                       1 + layer % 3, peak, 0.85]
            else:  # silt: both strengths and a friction angle
                su = 900 + 40 * layer + 80 * end
                r10 = [z, 3, 0, unit_weight - 2, 28 + 0.5 * end, 0]
                r11 = [0, 0, su, 0.55 * su, 1.2, 12 + layer % 10, 0,
                       user_friction, user_bearing, lrfd_friction, lrfd_bearing,
                       0, 0, 0]
            rows.append((r10, r11))
    return rows


def input_data(length_increment):
    lines = [
        "Maximal run: every storage limit, all nine methods with CPT",
        "BENCHMARK",
        "JOB 15",
        # unit system, print interval, soil rows, open pile
        f"1 1 {2 * LAYERS} 0",
        # perimeter, tip area, outer and inner diameter, modulus, length, stick-up
        f"0 0 14 13 29000000 {fmt(PILE_LENGTH)} 0",
        # no enhanced end, vertical
        "0 0 0",
        # zero-friction depth, increment, steel pipe, no taper, ICP/MTD t-z
        # method, CPT methods on, unfactored side resistance in the slots
        f"0 {fmt(length_increment)} 1 0 7 1 0",
        "1 1 1 1 1 1 1 1 1",
        f"{fmt(PROFILE_BOTTOM)} 0",
    ]
    for r10, r11 in soil_rows():
        lines.append(" ".join(fmt(v) for v in r10))
        lines.append(" ".join(fmt(v) for v in r11))
    lines.append("1")
    lines.append(str(VERIFICATION_DEPTHS))
    for j in range(VERIFICATION_DEPTHS):
        lines.append(fmt(0.5 + 0.97 * j))
    lines += ["0 1.0", "0 0 0", "0 0", "0 0", "1", str(MULTIPLIER_ROWS)]
    for j in range(MULTIPLIER_ROWS):
        lines.append(f"{fmt(j * 1.0)} {fmt(0.9 + 0.002 * j)} {fmt(1.1 - 0.002 * j)}")
    lines += ["1", str(TIP_MOVEMENTS)]
    for j in range(TIP_MOVEMENTS):
        lines.append(fmt(0.0005 * (1.35 ** j)))
    lines.append("0")
    return "\n".join(lines) + "\n"


def cpt_data():
    lines = [f"1 {CPT_POINTS}"]  # the file flag, then the point count
    for j in range(CPT_POINTS):
        depth = 0.1 * j
        qc = 20000 + 900 * depth + 15000 * ((j * 37) % 11) / 10  # psf
        lines.append(f"{fmt(depth)} {fmt(qc)}")
    return "\n".join(lines) + "\n"


NAMES_DAT = "2021.1\nfront-end\nbenchmark\n0\ninput.dat\nreport.out\nplot.dat\ncpt.dat\n"


def write_set(folder, length_increment):
    folder.mkdir(parents=True, exist_ok=True)
    (folder / "names.dat").write_text(NAMES_DAT, newline="\n")
    (folder / "input.dat").write_text(input_data(length_increment), newline="\n")
    (folder / "cpt.dat").write_text(cpt_data(), newline="\n")


def main():
    write_set(ROOT / "bench" / "inputs" / "full", 0.2)
    write_set(ROOT / "bench" / "inputs" / "half", 0.4)
    write_set(ROOT / "bench" / "inputs" / "quarter", 0.8)
    write_set(ROOT / "tests" / "cases" / "maximal_run", 0.2)


if __name__ == "__main__":
    main()
