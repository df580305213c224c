#!/usr/bin/env python3
"""Writes the oracle tables that the core tests compare against.

PyYAML (Debian: python3-yaml) is a widely used YAML 1.1 implementation; its
resolver and its pure-Python emitter serve as the reference for scalar typing
and for the written form of strings. The tables are generated once and
committed, so the tests need no Python:

    /usr/bin/python3 tools/oracle/make_tables.py

(Debian's Python with python3-yaml, PyYAML 6.0: the version the tables name.)

writes tests/data/resolver_oracle.inc, tests/data/writer_oracle.inc and
tests/data/document_oracle.inc.
"""

import collections
import datetime
import json
import random
import pathlib
import sys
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


# --- documents ------------------------------------------------------------
#
# Whole documents: each row holds a YAML text and what PyYAML writes for it
# with sorted keys in block style. The test reads the text with the editor's
# reader, writes it with the editor's writer and compares the two. Every
# expected text is PyYAML's own output; the script only chooses the data and
# the way the input is spelled.

DOC_PLAIN_KEYS = ["name", "type", "level", "entry", "basic", "random", "introduce", "lore",
                  "damage", "id", "tags", "items", "value", "need-level", "equip-type",
                  "custom_model_data", "a", "b", "A", "B", "_x", "key1", "key10", "key2", "z",
                  "名称", "等级", "剑", "§7名字", "é", "Zeta", "alpha", "ALPHA"]

# Keys the writer must quote, order by code point, or write as "? key".
DOC_AWKWARD_KEYS = ["yes", "no", "Yes", "on", "off", "y", "n", "", "a: b", "1", "10", "-1", "1.5",
                    "0x1F", "1_000", "2001-12-14", ".inf", "null", "~", "Null", "-", "?", ":",
                    "? x", "- x", ": x", "#k", "k#", "a #b", "a#b", " lead", "trail ", " ",
                    "a\tb", "\t", "a\nb", "\na", "a\n", "a\r\nb", "'q'", '"q"', "it's", "{k}",
                    "[k]", "k,", "&a", "*a", "!t", "|", ">", "%", "@", "`", "---", "...", "<<",
                    "=", "新建文件", "§7普通的武器", "中文 键", "\u3000", "\xa0x", "\ufeffk",
                    "a\u2028b", "é", "B", "a", "b", "A"]

DOC_LONG_KEYS = [
    "k" * 127, "k" * 128, "k" * 129,
    ("word " * 26)[:127], ("word " * 26)[:128], ("word " * 26)[:129],
    "键" * 127, "键" * 128, "键" * 129,
    ("long key " * 20)[:200],
]

DOC_AWKWARD_STRINGS = ["", "yes", "no", "null", "~", "Null", "10", "-7", "1.5", "1e3", ".inf",
                       "0x1F", "1:30", "2001-12-14", "2001-12-14 21:59:43", "- a", "a: b", "#x",
                       "x #y", "? x", ": x", " lead", "trail ", " both ", "a\tb", "\ttab",
                       "a\nb", "line\n", "\nline", "a\n\nb", "a \nb", "it's", '"q"', "'q'",
                       "say \"hi\" 'there'", "新建文件", "§7普通的武器", "§a§l金色 传说",
                       "{equip.level}", "[x]", "a,b", "&x", "*x", "!x", "|", ">", "%x", "@x",
                       "`x", "---", "...", "<<", "=", "a\rb", "\r", "\ufeff", "a\u2028b",
                       "\x00", "\x1b[0m", "\x7f", "\xa0", "\u3000", "é"]

DOC_SPACES = [" ", " ", " ", "  ", "   "]


def doc_long_text(rng, low=60, high=200):
    """Words with single and double spaces, 60 to 200 characters, so that it folds."""
    goal = rng.randint(low, high)
    words = WORDS[:10] + WORDS[13:] + ["damage", "level", "sword", "的剑", "伤害", "x" * 7]
    text = ""
    while len(text) < goal:
        text += rng.choice(words) + rng.choice(DOC_SPACES)
    text = text[:goal]
    if rng.random() < 0.7:
        text = text.strip(" ") or "x"
    return text


def doc_long_word(rng):
    return "".join(rng.choice("abcxyz剑§7_-.") for _ in range(rng.randint(60, 200)))


def doc_string(rng, pool):
    roll = rng.random()
    if roll < 0.22:
        return rng.choice(pool)
    if roll < 0.40:
        return rng.choice(["sword", "iron_sword", "fire", "ice", "剑客的剑", "§7伤害不高",
                           "stone_sword", "knight", "a", "b", "x y", "Hello, world"])
    if roll < 0.60:
        return rng.choice(DOC_AWKWARD_STRINGS)
    if roll < 0.75:
        return doc_long_text(rng)
    if roll < 0.80:
        return doc_long_word(rng)
    return "".join(rng.choice(PIECES) for _ in range(rng.randint(1, 4)))


DOC_FLOATS = [0.0, -0.0, 1.5, -0.25, 0.1, 3.14159, 100.0, 1e10, 1e15, 1e16, 1e17, 1e-05, 2.5e-07,
              1e300, -1e-300, 5e-324, 1.7976931348623157e308, 123456.789, 0.30000000000000004,
              float("inf"), float("-inf"), float("nan")]

DOC_INTS = [0, 1, -1, 7, 10, -42, 255, 1000, 65536, 2**31, 2**63 - 1, 2**63, -2**63, -2**63 - 1,
            2**64, 2**64 + 1, 10**20, -10**30, 123456789012345678901234567890]


def doc_float(rng):
    if rng.random() < 0.6:
        return rng.choice(DOC_FLOATS)
    return round(rng.uniform(-10000, 10000), rng.randint(0, 5)) * rng.choice([1.0, 1e-8, 1e12])


def doc_int(rng):
    if rng.random() < 0.6:
        return rng.choice(DOC_INTS)
    return rng.randint(-10**6, 10**6)


def doc_timestamp(rng):
    """A date or a date and time, built afresh each time (a value that appears
    twice in the data would be written with an anchor)."""
    year, month, day = rng.randint(1970, 2099), rng.randint(1, 12), rng.randint(1, 28)
    roll = rng.random()
    if roll < 0.3:
        return datetime.date(year, month, day)
    stamp = dict(hour=rng.randint(0, 23), minute=rng.randint(0, 59), second=rng.randint(0, 59))
    if rng.random() < 0.5:
        stamp["microsecond"] = rng.choice([1, 500, 100000, 123456, 999999])
    if rng.random() < 0.5:
        minutes = rng.choice([0, 60, -300, 330, -720, 840, 45, -90])
        stamp["tzinfo"] = datetime.timezone(datetime.timedelta(minutes=minutes))
    return datetime.datetime(year, month, day, **stamp)


def doc_scalar(rng, pool):
    roll = rng.random()
    if roll < 0.55:
        return doc_string(rng, pool)
    if roll < 0.70:
        return doc_int(rng)
    if roll < 0.79:
        return doc_float(rng)
    if roll < 0.86:
        return rng.random() < 0.5
    if roll < 0.92:
        return None
    return doc_timestamp(rng)


def doc_key(rng):
    roll = rng.random()
    if roll < 0.70:
        return rng.choice(DOC_PLAIN_KEYS)
    if roll < 0.93:
        return rng.choice(DOC_AWKWARD_KEYS)
    if roll < 0.97:
        return rng.choice(DOC_LONG_KEYS)
    return doc_long_text(rng, 10, 90)


def doc_mapping(rng, count, make_value):
    result = {}
    for _ in range(count * 3):
        if len(result) == count:
            break
        key = doc_key(rng)
        if key not in result:
            result[key] = make_value()
    return result


def doc_tree(rng, pool, depth, budget):
    """A random value at most `depth` levels deep; `budget` bounds its size."""
    if depth <= 0 or budget[0] <= 0 or rng.random() < 0.2:
        budget[0] -= 1
        return doc_scalar(rng, pool)
    budget[0] -= 1
    count = rng.choice([0, 1, 1, 2, 2, 3, 4, 5])
    if rng.random() < 0.5:
        return [doc_tree(rng, pool, depth - 1, budget) for _ in range(count)]
    return doc_mapping(rng, count, lambda: doc_tree(rng, pool, depth - 1, budget))


def doc_spine(rng, pool, depth, leaf):
    """`leaf` under `depth` levels of mappings and sequences, with small
    random neighbours at each level."""
    value = leaf
    for _ in range(depth):
        neighbours = rng.choice([0, 0, 1, 2])
        if rng.random() < 0.5:
            items = [doc_tree(rng, pool, 2, [3]) for _ in range(neighbours)]
            items.insert(rng.randint(0, len(items)), value)
            value = items
        else:
            mapping = doc_mapping(rng, neighbours, lambda: doc_tree(rng, pool, 2, [3]))
            key = doc_key(rng)
            mapping.pop(key, None)
            mapping[key] = value
            keys = list(mapping)
            rng.shuffle(keys)
            value = {k: mapping[k] for k in keys}
    return value


def doc_root(rng, pool, value):
    """The value as a root mapping: itself when it is one, else under a key."""
    if isinstance(value, dict):
        return value
    root = doc_mapping(rng, rng.choice([0, 0, 1, 2]), lambda: doc_scalar(rng, pool))
    root[doc_key(rng)] = value
    return root


def doc_empties():
    """Empty sequences and mappings at every position, and one-item sequences."""
    shapes = []
    for make in (list, dict):  # a fresh one each time: one shared is written with an anchor
        shapes += [
            {"a": make()},
            {"a": make(), "b": 1},
            {"": make(), "z": [make()]},
            {"a": [make()]},
            {"a": [make(), make()]},
            {"a": [1, make(), "x"]},
            {"a": [[make()]]},
            {"a": [{"b": make()}]},
            {"a": [{"b": make(), "c": [make()]}]},
            {"a": {"b": make()}},
            {"a": {"b": {"c": make()}}},
            {"a": {"b": [make()]}, "c": make()},
            {"a": [[[make()]]]},
            {"a": [{"b": [{"c": make()}]}]},
            {"yes": make(), "null": make(), "~": make()},
        ]
    shapes += [
        {},
        {"a": [], "b": {}},
        {"a": [[], {}], "b": {"c": [], "d": {}}},
        {"a": ["x"]},
        {"a": [["x"]]},
        {"a": [[["x"]]]},
        {"a": [{"b": "x"}]},
        {"a": [{"b": ["x"]}]},
        {"a": [None]},
        {"a": [""]},
        {"a": [[None]]},
        {"a": {"b": None}},
        {"a": None, "b": "", "c": [], "d": {}},
        {"a": [[], [[]], [[[]]]]},
        {"a": [{}, {"b": {}}, {"b": {"c": {}}}]},
    ]
    return shapes


def doc_sequences(rng, pool):
    """Sequences of mappings, of sequences, and mappings inside sequences inside mappings."""
    shapes = []
    for _ in range(20):
        items = [doc_mapping(rng, rng.randint(1, 4), lambda: doc_tree(rng, pool, 2, [4]))
                 for _ in range(rng.randint(1, 4))]
        shapes.append({doc_key(rng): items})
    for _ in range(15):
        items = [[doc_tree(rng, pool, 2, [3]) for _ in range(rng.randint(0, 3))]
                 for _ in range(rng.randint(1, 4))]
        shapes.append({doc_key(rng): items})
    def inner():
        return {doc_key(rng): [doc_mapping(rng, rng.randint(1, 3), lambda: doc_scalar(rng, pool))
                               for _ in range(rng.randint(1, 3))]}
    for _ in range(15):
        shapes.append({doc_key(rng): [inner(), doc_scalar(rng, pool)],
                       doc_key(rng): {doc_key(rng): [inner()]}})
    for _ in range(10):
        shapes.append({doc_key(rng): [[[doc_mapping(rng, 2, lambda: [doc_scalar(rng, pool)])]]]})
    return shapes


def doc_large(rng, pool):
    """A few large documents: many keys, and long sequences of mappings."""
    many = {}
    for n in range(3000):
        many["key%04d" % ((n * 7919) % 3000)] = rng.choice([n, "v%d" % n, None, True, 1.5])
    entries = [{"id": n, "name": doc_string(rng, pool), "tags": [doc_key(rng) for _ in range(n % 4)],
                "stats": {"atk": rng.randint(0, 99), "def": rng.randint(0, 99)}}
               for n in range(250)]
    grid = {"rows": [[{"x": x, "y": y} for x in range(6)] for y in range(40)]}
    return [many, {"entries": entries}, grid]


def doc_scalar_rows(rng, pool):
    """Flat mappings of every kind of scalar, and of each kind alone."""
    shapes = []
    for _ in range(40):
        shapes.append(doc_mapping(rng, rng.randint(1, 8), lambda: doc_scalar(rng, pool)))
    for make in (doc_int, doc_float, doc_timestamp):
        for _ in range(8):
            shapes.append({"values": [make(rng) for _ in range(rng.randint(1, 6))],
                           "one": make(rng), "nested": {"v": make(rng)}})
    for value in DOC_FLOATS + DOC_INTS + [True, False, None]:
        shapes.append({"v": value, "list": [value]})
    shapes.append({"dates": [datetime.date(2001, 12, 14), datetime.datetime(2001, 12, 14, 21, 59, 43),
                             datetime.datetime(2001, 12, 14, 21, 59, 43, 100000),
                             datetime.datetime(2001, 12, 14, 21, 59, 43, 100000, datetime.timezone(
                                 datetime.timedelta(hours=-5))),
                             datetime.datetime(2001, 12, 14, 21, 59, 43, tzinfo=datetime.timezone.utc)]})
    return shapes


def doc_string_rows(rng, pool):
    """Strings at every nesting depth (folding at column 80 starts further
    right the deeper they are), and the writer table's strings in documents."""
    shapes = []
    for depth in range(13):
        for _ in range(4):
            leaf = doc_long_text(rng, 60, 200) if rng.random() < 0.8 else rng.choice(pool)
            shapes.append(doc_root(rng, pool, doc_spine(rng, pool, depth, leaf)))
    for depth in (0, 3, 7, 12):
        for text in ("x" * 70 + " tail", "x" * 76 + "  tail", "'" + "x" * 77 + " tail end"):
            shapes.append(doc_root(rng, pool, doc_spine(rng, pool, depth, text)))
    for _ in range(60):
        shapes.append(doc_mapping(rng, rng.randint(1, 4),
                                  lambda: rng.choice([rng.choice(pool), [rng.choice(pool)],
                                                      {"k": rng.choice(pool)}])))
    return shapes


def doc_key_rows(rng, pool):
    """Awkward and long keys, at the root and deeper, alone and together."""
    shapes = []
    for key in DOC_AWKWARD_KEYS + DOC_LONG_KEYS:
        value = rng.choice([doc_scalar(rng, pool), [doc_scalar(rng, pool)], {"k": 1}, [], {},
                            doc_long_text(rng)])
        depth = rng.choice([0, 0, 1, 2, 4])
        shapes.append(doc_root(rng, pool, doc_spine(rng, pool, depth, {key: value})))
    keys = DOC_AWKWARD_KEYS + DOC_LONG_KEYS
    for _ in range(12):
        chosen = rng.sample(keys, rng.randint(5, 15))
        shapes.append({key: doc_tree(rng, pool, 2, [3]) for key in chosen})
    shapes.append({"B": 1, "a": 2, "A": 3, "b": 4, "é": 5, "z": 6, "_": 7, "剑": 8, "1": 9,
                   "10": 10, "2": 11, " ": 12, "": 13})
    return shapes


def doc_tree_rows(rng, pool):
    """Random trees up to twelve levels deep, and a few much deeper ones."""
    shapes = []
    for n in range(220):
        shapes.append(doc_root(rng, pool, doc_tree(rng, pool, rng.randint(1, 12),
                                                   [rng.randint(6, 40)])))
    for depth in (13, 16, 20, 25, 30, 35, 40):
        shapes.append(doc_root(rng, pool, doc_spine(rng, pool, depth, doc_scalar(rng, pool))))
    for depth in (18, 40):
        value = doc_long_text(rng)
        for level in range(depth):
            value = [value] if level % 2 else {"k%d" % level: value}
        shapes.append(doc_root(rng, pool, value))
    return shapes


# Texts spelled by hand in ways the generated inputs do not use, with the
# data PyYAML must read from them. Floats and timestamps are spelled as PyYAML
# writes them: the reader keeps the text of those as it stands.
DOC_HANDWRITTEN = [
    ("# a comment\nname: sword  # after a value\nlist:\n  # inside a sequence\n  - a   # c\n  - b\n"
     "# at the end\n", {"name": "sword", "list": ["a", "b"]}),
    ("---\na: 1\nb: two\n...\n", {"a": 1, "b": "two"}),
    ("--- # start\nb: [1, 2]\n... # end\n", {"b": [1, 2]}),
    ("%YAML 1.1\n---\na: b\n", {"a": "b"}),
    ("a: 1\r\nb:\r\n  - x\r\n  - y\r\nc: {d: e}\r\n", {"a": 1, "b": ["x", "y"], "c": {"d": "e"}}),
    ("\ufeffname: 新建文件\nlevel: 3\n", {"name": "新建文件", "level": 3}),
    ("\ufeff# comment\r\nentry:\r\n  basic: 新建文件\r\n  random: fire\r\n",
     {"entry": {"basic": "新建文件", "random": "fire"}}),
    ("text: |\n  line one\n  line two\nnext: x\n", {"text": "line one\nline two\n", "next": "x"}),
    ("text: >\n  folded line\n  continues here\n\n  new paragraph\n",
     {"text": "folded line continues here\nnew paragraph\n"}),
    ("text: >\n  a\n    more indented\n  c\n", {"text": "a\n  more indented\nc\n"}),
    ("text: |-\n  a\n  b\n\nnext: 1\n", {"text": "a\nb", "next": 1}),
    ("text: |+\n  a\n  b\n\n", {"text": "a\nb\n\n"}),
    ("text: >-\n  one\n  two\n", {"text": "one two"}),
    ("text: |2\n   leading space\n  x\n", {"text": " leading space\nx\n"}),
    ("t: |\r\n  x\r\n  y\r\n", {"t": "x\ny\n"}),
    ("lore:\n  - |\n    §7第一行\n    §7第二行\n  - >\n    §a很长的 描述\n    继续\n",
     {"lore": ["§7第一行\n§7第二行\n", "§a很长的 描述 继续\n"]}),
    ("'yes': 1\n'a: b': 2\n'': 3\n'it''s': 4\n", {"yes": 1, "a: b": 2, "": 3, "it's": 4}),
    ('"tab\\tkey": v\n"line\\nbreak": w\n"\\u00e9": x\n"null": y\n',
     {"tab\tkey": "v", "line\nbreak": "w", "é": "x", "null": "y"}),
    ("items:\n  - {name: a, count: 1}\n  - {name: b, tags: [x, y]}\n  - {}\n  - []\n",
     {"items": [{"name": "a", "count": 1}, {"name": "b", "tags": ["x", "y"]}, {}, []]}),
    ("z: 1\ny: 2\nx: {c: 3, b: 2, a: 1}\nB: 0\n", {"z": 1, "y": 2, "x": {"c": 3, "b": 2, "a": 1}, "B": 0}),
    ("desc: this is a long\n  plain scalar that\n  spans lines\n\n  with a blank\n",
     {"desc": "this is a long plain scalar that spans lines\nwith a blank"}),
    ('d: "first\n  second\\\n  third"\n', {"d": "first secondthird"}),
    ("s: 'it''s\n  two lines'\n", {"s": "it's two lines"}),
    ("? complex key\n: value\n? |\n  block key\n: v2\n", {"complex key": "value", "block key\n": "v2"}),
    ("a: 0x1F\nb: 1_000\nc: 017\nd: 0b101\ne: 1:30\nf: +12\ng: 0o17\n",
     {"a": 31, "b": 1000, "c": 15, "d": 5, "e": 90, "f": 12, "g": "0o17"}),
    ("a: yes\nb: Off\nc: ~\nd:\ne: NULL\nf: TRUE\ng: n\n",
     {"a": True, "b": False, "c": None, "d": None, "e": None, "f": True, "g": "n"}),
    ("x: 1.5\ny: -.inf\nz: .inf\nw: 1.0e-05\nv: 10000000000.0\nu: -0.0\n",
     {"x": 1.5, "y": float("-inf"), "z": float("inf"), "w": 1e-05, "v": 1e10, "u": -0.0}),
    ("n: .nan\nlist: [.nan, 1.5]\n", {"n": float("nan"), "list": [float("nan"), 1.5]}),
    ("d: 2001-12-14\nt: 2001-12-14 21:59:43.100000-05:00\nu: 2001-12-14 21:59:43\n"
     "v: 2001-12-14 21:59:43+00:00\n",
     {"d": datetime.date(2001, 12, 14),
      "t": datetime.datetime(2001, 12, 14, 21, 59, 43, 100000,
                             datetime.timezone(datetime.timedelta(hours=-5))),
      "u": datetime.datetime(2001, 12, 14, 21, 59, 43),
      "v": datetime.datetime(2001, 12, 14, 21, 59, 43, tzinfo=datetime.timezone.utc)}),
    ("a: '10'\nb: \"true\"\nc: 'null'\nd: '~'\ne: '2001-12-14'\nf: '1.5'\n",
     {"a": "10", "b": "true", "c": "null", "d": "~", "e": "2001-12-14", "f": "1.5"}),
    ("a: !!str 10\nb: !!str yes\nc: !!str\n", {"a": "10", "b": "yes", "c": ""}),
    ("a:\n    b:\n        c: 1\n    d:\n    -   x\n    -   y\n", {"a": {"b": {"c": 1}, "d": ["x", "y"]}}),
    ("a:\n- 1\n- 2\nb:\n  - 3\n", {"a": [1, 2], "b": [3]}),
    ("m:\n- - a\n  - b\n- - c\n- []\n", {"m": [["a", "b"], ["c"], []]}),
    ("s:\n- a: 1\n  b: 2\n- c: 3\n", {"s": [{"a": 1, "b": 2}, {"c": 3}]}),
    ("a: 1\nb: 2\na: 3\n", {"a": 3, "b": 2}),
    ("base: &n sword\ncopy: *n\nlist: [*n, *n]\n", {"base": "sword", "copy": "sword",
                                                    "list": ["sword", "sword"]}),
    ("defaults: &d {level: 1, name: x}\nitem:\n  <<: *d\n  name: y\n",
     {"defaults": {"level": 1, "name": "x"}, "item": {"level": 1, "name": "y"}}),
    ("a: [1,\n  2, 3]\nb: {x: 1,\n  y: 2}\n", {"a": [1, 2, 3], "b": {"x": 1, "y": 2}}),
    ("a:\nb: []\nc: {}\nd: ''\n", {"a": None, "b": [], "c": {}, "d": ""}),
    ("name: §7普通的武器\nlore:\n  - §a第一行\n  - §c第二行\n",
     {"name": "§7普通的武器", "lore": ["§a第一行", "§c第二行"]}),
    ("line: " + "word " * 30 + "end\n", {"line": "word " * 30 + "end"}),
    ("{}\n", {}),
    ("{a: 1, b: [x, y], c: {d: null}}\n", {"a": 1, "b": ["x", "y"], "c": {"d": None}}),
    ("a: 1\n# end", {"a": 1}),
    ("a: b", {"a": "b"}),
    ("plain: a\r\n  b\r\n\r\n  c\r\n", {"plain": "a b\nc"}),
    ("k: v\n...\n# after the end\n", {"k": "v"}),
    ("\"a\": 1\n'b': 2\nc: 3\n", {"a": 1, "b": 2, "c": 3}),
    ("list:\n- \n- ''\n- ~\n", {"list": [None, "", None]}),
    ("k: \"\\t\\x41\\u4e2d\\e\"\n", {"k": "\tA中\x1b"}),
]


# Mappings whose keys are not all strings: PyYAML sorts keys that compare
# (numbers by value, booleans as 0 and 1, dates, date-times of one kind by
# time) and keeps the order of keys that do not. Each is written in block
# style in the order given, which is the file's order.
def _utc_offset(hours, minutes=0):
    return datetime.timezone(datetime.timedelta(hours=hours, minutes=minutes))


DOC_KEY_ORDER = [
    {3: "c", 1: "a", 10: "j", 2: "b", -1: "m", 0: "z"},
    {2.5: "x", 1: "y", False: "z", 10: "w", 0.5: "v", -3.25: "u"},
    {2**64: "a", 5: "b", -2**70: "c", 2**63: "d"},
    {float("inf"): "a", -1.5: "b", 1e300: "c", float("-inf"): "d"},
    {True: "t", 0.5: "h"},
    {"x": {20: 1, 3: 2}, "a": [{7: "s", -7: "m"}]},
    {datetime.date(2001, 12, 14): "a", datetime.date(1999, 1, 1): "b",
     datetime.date(2001, 1, 2): "c"},
    {datetime.datetime(2001, 12, 14, 21, 59, 43): "a", datetime.datetime(2001, 12, 14, 8, 0, 0): "b",
     datetime.datetime(2001, 12, 14, 8, 0, 0, 500): "c"},
    {datetime.datetime(2001, 12, 14, 21, 0, 0, tzinfo=_utc_offset(-5)): "a",
     datetime.datetime(2001, 12, 15, 1, 0, 0, tzinfo=datetime.timezone.utc): "b",
     datetime.datetime(2001, 12, 15, 3, 0, 0, tzinfo=_utc_offset(5, 30)): "c"},
    {"name": "ci", True: {"push": {"branches": ["main"]}}, "jobs": {"b": 1, "a": 2}},
    {"b": 1, None: 2, "a": 3},
    {"b": 1, 1: 2, "a": 3},
    {datetime.datetime(2001, 1, 1, 0, 0, 0): "a", datetime.date(2000, 1, 1): "b"},
    {datetime.datetime(2001, 1, 1, 0, 0, 0): "a",
     datetime.datetime(2000, 1, 1, 0, 0, 0, tzinfo=datetime.timezone.utc): "b"},
    {datetime.date(2001, 1, 1): "a", 5: "b"},
    {None: "only"},
]

def doc_has_nan(data):
    if isinstance(data, float):
        return data != data
    if isinstance(data, dict):
        return any(doc_has_nan(v) for v in data.values())
    if isinstance(data, list):
        return any(doc_has_nan(v) for v in data)
    return False


def doc_same(a, b):
    """Equal with the same types all the way down: True is not 1, 1.0 is not 1,
    -0.0 is not 0.0, a nan is a nan, a date is not a datetime."""
    if type(a) is not type(b):
        return False
    if isinstance(a, dict):
        return a.keys() == b.keys() and all(doc_same(a[k], b[k]) for k in a)
    if isinstance(a, list):
        return len(a) == len(b) and all(doc_same(x, y) for x, y in zip(a, b))
    if isinstance(a, float):
        return repr(a) == repr(b)
    if isinstance(a, datetime.datetime):
        return a == b and a.utcoffset() == b.utcoffset()
    return a == b


def doc_strings(data):
    if isinstance(data, str):
        yield data
    elif isinstance(data, dict):
        for key, value in data.items():
            yield key
            yield from doc_strings(value)
    elif isinstance(data, list):
        for value in data:
            yield from doc_strings(value)


def doc_json_ready(data):
    """Whether json.dumps writes the data as a flow document PyYAML reads back
    the same: no dates, floats with a decimal point (JSON's 1e-05 is a string
    in YAML 1.1), and no characters YAML wants escaped but JSON leaves as is."""
    if isinstance(data, (datetime.date, datetime.datetime)):
        return False
    if isinstance(data, float):
        return data == data and abs(data) != float("inf") and "." in repr(data)
    if isinstance(data, str):
        return not any("\x7f" <= ch <= "\x9f" or ch in "\u2028\u2029\ufeff" for ch in data)
    if isinstance(data, dict):
        return all(doc_json_ready(k) and doc_json_ready(v) for k, v in data.items())
    if isinstance(data, list):
        return all(doc_json_ready(v) for v in data)
    return True


DOC_STYLES = {
    "flow": lambda d: yaml.dump(d, default_flow_style=True, sort_keys=False, allow_unicode=True),
    "block": lambda d: yaml.dump(d, default_flow_style=False, sort_keys=False, allow_unicode=True),
    "indent4": lambda d: yaml.dump(d, default_flow_style=False, sort_keys=False, allow_unicode=True,
                                   indent=4),
    "width40": lambda d: yaml.dump(d, default_flow_style=False, sort_keys=False, allow_unicode=True,
                                   width=40),
    "json": lambda d: json.dumps(d, ensure_ascii=False),
}


def doc_check(text, data):
    """The data PyYAML reads from text, when it is the given data."""
    loaded = yaml.safe_load(text)
    if not doc_same(loaded, data):
        return None
    if not doc_has_nan(data):
        assert loaded == data
    return loaded


def document_rows(stats):
    rng = random.Random(31415926)
    pool = [s for s in writer_inputs() if len(s) <= 200 and not differs_on_purpose(s)]
    groups = [
        ("scalars", doc_scalar_rows(rng, pool)),
        ("strings at depth", doc_string_rows(rng, pool)),
        ("keys", doc_key_rows(rng, pool)),
        ("empty and one-item collections", doc_empties()),
        ("sequences", doc_sequences(rng, pool)),
        ("random trees", doc_tree_rows(rng, pool)),
        ("large", doc_large(rng, pool)),
    ]
    rows = []
    seen = set()

    def add(group, text, data, style):
        expected = dump(data)  # yaml.dump with its pure-Python yaml.Dumper, as for writer_oracle.inc
        back = yaml.safe_load(expected)
        if not doc_same(back, data):
            stats["left out: PyYAML does not read back its own output"] += 1
            return
        if (text, expected) in seen:
            stats["left out: repeated"] += 1
            return
        seen.add((text, expected))
        loaded = doc_check(text, data)
        assert loaded is not None, (group, style, text)
        assert dump(loaded) == expected, (group, style, text)
        if not doc_has_nan(data):
            assert back == data
        rows.append((text, expected))
        stats["group: " + group] += 1
        stats["input: " + style] += 1

    for group, shapes in groups:
        for data in shapes:
            assert isinstance(data, dict)
            if any(differs_on_purpose(s) for s in doc_strings(data)):
                stats["left out: a string the editor writes differently on purpose"] += 1
                continue
            styles = [name for name in DOC_STYLES if name != "json" or doc_json_ready(data)]
            first = rng.choice(styles)
            styles.remove(first)
            text = None
            for style in [first] + styles:
                candidate = DOC_STYLES[style](data)
                if doc_check(candidate, data) is not None:
                    text = candidate
                    break
                stats["input style not read back, next one tried: " + style] += 1
            if text is None:
                stats["left out: no input style reads back"] += 1
                continue
            add(group, text, data, style)
    for text, data in DOC_HANDWRITTEN:
        if any(differs_on_purpose(s) for s in doc_strings(data)):
            stats["left out: a string the editor writes differently on purpose"] += 1
            continue
        add("hand-written", text, data, "hand-written")
    for data in DOC_KEY_ORDER:
        add("key order", DOC_STYLES["block"](data), data, "block")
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
    stats = collections.Counter()
    rows = document_rows(stats)
    with open(DATA / "document_oracle.inc", "w", encoding="ascii") as out:
        out.write("// Generated by tools/oracle/make_tables.py from PyYAML %s. Do not edit.\n"
                  "// { input document, as PyYAML writes it with sorted keys in block style };"
                  " S(x) is a string_view of the literal x\n" % yaml.__version__)
        for text, expected in rows:
            out.write("{%s,\n %s},\n" % (c_literal(text), c_literal(expected)))
    print("document_oracle.inc: %d rows" % len(rows), file=sys.stderr)
    for name, count in sorted(stats.items()):
        print("  %s: %d" % (name, count), file=sys.stderr)


if __name__ == "__main__":
    main()
