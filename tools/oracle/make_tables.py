#!/usr/bin/env python3
"""Writes the oracle tables that the core tests compare against.

PyYAML (Debian: python3-yaml) is a widely used YAML 1.1 implementation; its
resolver and its pure-Python emitter serve as the reference for scalar typing
and for the written form of strings. The tables are generated once and
committed, so the tests need no Python:

    python3 tools/oracle/make_tables.py

writes tests/data/resolver_oracle.inc and tests/data/writer_oracle.inc.
"""

import random
import pathlib
import yaml

ROOT = pathlib.Path(__file__).resolve().parents[2]
DATA = ROOT / "tests" / "data"


def c_literal(text):
    """A C++ string literal holding the UTF-8 bytes of text (octal escapes)."""
    out = []
    for byte in text.encode("utf-8"):
        ch = chr(byte)
        if ch in '"\\?':
            out.append("\\" + ch)
        elif 0x20 <= byte < 0x7F:
            out.append(ch)
        else:
            out.append("\\%03o" % byte)
    return 'S("' + "".join(out) + '")'


# --- resolver -------------------------------------------------------------

RESOLVER_ALPHABET = list("0123456789._:-+eExXbBoaAfFnNiIlLsStTrRuUyY~<= ") + ["inf", "nan", "Inf",
                                                                             "NaN", "INF", "NAN"]

CURATED = """
true True TRUE false False FALSE yes Yes YES no No NO on On ON off Off OFF y Y n N tRUE yES
null Null NULL ~ nULL none None
0 -0 +0 00 0_ 0__ 07 08 09 0_7 -07 010 0b 0b0 0b1 0b_ 0b2 -0b101 +0b1_0 0B1 0x 0x_ 0x0 0xff 0xFF
0x1F -0x1f 0X1F 0xg 0o17 0o 1 12 -12 +12 1_000 1__0 1_ _1 1_000_000 123456789012345678901234567890
-123456789012345678901234567890 0x123456789abcdef0123456789abcdef 1:30 -1:30 1:30:15 1:60 1:5
1:05 0:30 1:30: 1::30 190:20:30 1_0:30 1:3_0
1.0 1. .5 -.5 +.5 1.2.3 1e3 1E3 1e+3 1.0e+3 1.0e3 1.0E-3 1.e-5 .5e+2 -1.5 +1.5 1_0.5 1._ ._ .
._5 1.0_ 190:20:30.15 1:30. -1:30.5 .inf .Inf .INF -.inf +.inf .iNf inf -inf .nan .NaN .NAN nan -.nan
2001-12-14 2001-12-14t21:59:43.10-05:00 2001-12-14T21:59:43.10-05:00 2001-1-1 2001-01-1
2001-13-45 0000-01-01 2001-02-29 2000-02-29 1900-02-29 2001-04-31 2001-12-31
2001-12-14T25:00:00 2001-12-14T21:60:00 2001-12-14T21:59:60 2001-12-14T21:59:43Z
2001-12-14T21:59:43+23 2001-12-14T21:59:43+24 2001-12-14T21:59:43-23:59 2001-12-14T21:59:43+23:99
2001-12-14T1:02:03 2001-12-14T01:2:03 20011-12-14
<< < <<< = == =a a= ! & * - -- --- ... ? : a b abc 1a a1 +-1 -+1 ++1 --1 1- 1+ 0x1g
""".split() + [
    "", " ", "2001-12-14 21:59:43.10 -5", "2001-12-14  21:59:43.10", "2001-12-14\t21:59:43",
    "2001-12-14 21:59:43 Z", "2001-12-14 21:59:43.123456789 +01:00", "1 2", "true ", " true",
]


def resolver_rows():
    rng = random.Random(20261224)
    seen = set()
    inputs = []
    for s in CURATED:
        if s not in seen:
            seen.add(s)
            inputs.append(s)
    numeric = list("0123456789_.:-+eEx") + ["0x", "0b", ".inf", ".nan"]
    stamp = list("0123456789-:. tTZ+")
    while len(inputs) < 4000:
        roll = rng.random()
        if roll < 0.5:
            s = "".join(rng.choice(numeric) for _ in range(rng.randint(1, 7)))
        elif roll < 0.75:
            s = "2001-12-14T21:59:43.10-05:00"[: rng.randint(8, 28)]
            s = "".join(ch if rng.random() < 0.85 else rng.choice(stamp) for ch in s)
        else:
            s = "".join(rng.choice(RESOLVER_ALPHABET) for _ in range(rng.randint(1, 6)))
        if s not in seen:
            seen.add(s)
            inputs.append(s)
    resolver = yaml.resolver.Resolver()
    loader_cls = yaml.SafeLoader
    rows = []
    for s in inputs:
        tag = resolver.resolve(yaml.ScalarNode, s, (True, False))
        kind = tag.rsplit(":", 1)[1]
        if kind == "yaml":
            continue  # "!", "&" and "*" cannot start a plain scalar
        value = ""
        if kind in ("int", "bool", "float", "null", "timestamp"):
            node = yaml.ScalarNode(tag, s)
            try:
                built = loader_cls("").construct_object(node)
                if kind == "int":
                    value = str(built)
                elif kind == "bool":
                    value = "true" if built else "false"
                else:
                    value = s if kind != "null" else ""
            except Exception:  # the type resolves, but the value cannot be built
                kind = "error"
        elif kind == "str":
            value = s
        rows.append((s, kind, value))
    return rows


# --- writer ---------------------------------------------------------------

PIECES = ["a", "b", "word", "true", "null", "10", "1.5", "#", " #", "# ", ":", ": ", "- ", "? ",
          "-", "?", "'", '"', "\\", "{", "}", "[", "]", ",", "&", "*", "!", "|", ">", "%", "@", "`",
          "---", "...", " ", "  ", "\t", "\n", "\n\n", "\r", "\r\n", "新建文件", "§7普通的武器",
          "剑", "\u3000", "\xa0", "\x7f", "\x00", "\x1b", "\u2028", "\u2029", "\ufeff", "é",
          "{equip.level}", "0x1F", "1_000", "1:30", "2001-12-14", "<<", "=", "~", "yes", "On"]

WORDS = ["sword", "the", "of", "a", "fire", "ice", "战士", "的", "剑", "§7伤害不高", "x" * 30,
         "averyveryverylongwordwithoutanyspaceinside" * 2, "'q'", "it's", "end:", "#tag"]


def writer_inputs():
    rng = random.Random(424242)
    inputs = ["", "a", "新建文件", "{equip.level}", "10", "true", "false", "'true'", "null", "~",
              "-", "?", ":", "- a", "? a", ": a", "---", "...", "--- a", "a:", "a: b", "a #b",
              "a#b", "#a", " a", "a ", " ", "  ", "a\tb", "\t", "a\nb", "a\n\nb", "\na", "a\n",
              "a \nb", "a\n b", "it's", "'", "''", '"', 'say "hi"', "<<", "=", "§7普通的武器",
              "a\rb", "\x00", "\x7f", "é", "\ufeff", "a\u2028b", "\u2028a", "a\u2029",
              "1_000", "0x1F", "1:30", "2001-12-14", ".inf", "1e3", "-.5", "0o17", "y", "n"]
    # Long texts that fold, with single and double spaces around column 80.
    for n in range(400):
        count = rng.randint(5, 40)
        parts = []
        for _ in range(count):
            parts.append(rng.choice(WORDS))
            parts.append(rng.choice([" ", " ", " ", "  ", "   "]))
        text = "".join(parts).strip(" ") if rng.random() < 0.7 else "".join(parts)
        if rng.random() < 0.2:
            text = rng.choice(["'", "#", "- ", "", "\t", "\n", "a\nb "]) + text
        inputs.append(text)
    for n in range(900):
        count = rng.randint(1, 5)
        inputs.append("".join(rng.choice(PIECES) for _ in range(count)))
    # Exact folding boundaries: a word ending at columns 78 to 83.
    for width in range(70, 90):
        inputs.append("x" * width + " tail")
        inputs.append("x" * width + "  tail")
        inputs.append("'" + "x" * width + " tail")
        inputs.append("\t" + "x" * width + " tail end")
        inputs.append("\t" + "x" * width + "\t tail")
    seen = set()
    unique = []
    for s in inputs:
        if s not in seen:
            seen.add(s)
            unique.append(s)
    return unique


def differs_on_purpose(s):
    """Strings the editor writes differently from PyYAML, by decision."""
    if "\x85" in s:
        return True  # NEL goes into double quotes as \\N
    if "\U0010ffff" in s:
        return True
    return any(ord(ch) > 0xFFFF for ch in s)  # kept as is inside double quotes


def dump(data):
    return yaml.dump(data, allow_unicode=True, sort_keys=True, default_flow_style=False)


def writer_rows():
    rows = []
    for s in writer_inputs():
        if differs_on_purpose(s):
            continue
        doc = {"name": s, "entry": {"basic": s, "random": "r"}, "introduce": [s, "x"]}
        rows.append((s, dump(doc)))
    return rows


def main():
    DATA.mkdir(parents=True, exist_ok=True)
    with open(DATA / "resolver_oracle.inc", "w", encoding="ascii") as out:
        out.write("// Generated by tools/oracle/make_tables.py from PyYAML %s. Do not edit.\n"
                  "// { plain scalar, type, value }; S(x) is a string_view of the literal x\n" % yaml.__version__)
        for s, kind, value in resolver_rows():
            out.write("{%s, %s, %s},\n" % (c_literal(s), c_literal(kind), c_literal(value)))
    with open(DATA / "writer_oracle.inc", "w", encoding="ascii") as out:
        out.write("// Generated by tools/oracle/make_tables.py from PyYAML %s. Do not edit.\n"
                  "// { string, document with it as \"name\", \"entry.basic\" and the first"
                  " \"introduce\" line }; S(x) is a string_view of the literal x\n" % yaml.__version__)
        for s, text in writer_rows():
            out.write("{%s,\n %s},\n" % (c_literal(s), c_literal(text)))


if __name__ == "__main__":
    main()
