#!/usr/bin/env python3
"""Compares where `kestrune format` puts each comment with where ruamel.yaml keeps it.

Run by hand only: nothing in ./test or the build runs it, and ruamel.yaml is no
dependency of the project. Debian's packages, unpacked without installing:

    cd /tmp && apt-get download python3-ruamel.yaml python3-ruamel.yaml.clib
    for deb in /tmp/python3-ruamel*.deb; do dpkg -x "$deb" /tmp/ruamel; done
    PYTHONPATH=/tmp/ruamel/usr/lib/python3/dist-packages /usr/bin/python3 \\
        tools/oracle/compare_comments.py --kestrune build/helper-comments/src/cli/kestrune \\
        /work/shared/yaml-corpus/realworld/corpus

(Debian 12's Python: the .clib module is built for it.) Arguments are files or
folders (their *.yml and *.yaml files). It prints the number of comments, how
many land elsewhere and in how many files, the count of each class, then each
one by class with its anchor in the file and in the output; --summary stops
after the counts, --ruamel also measures ruamel's own round trip.

The measure
-----------
A comment lands elsewhere when the node it stands beside in kestrune's output
is not the node it stands beside in the file. Both texts are read with
ruamel.yaml's round-trip composer, which gives every key, item and scalar its
place and key path; each comment (each "#" outside a scalar, to the end of its
line) gets an anchor from them, by the same rules in both texts.

The file's anchors are taken from the file itself, the places ruamel's round
trip starts from, rather than from the text ruamel writes back: its emitter
re-indents sequences and comments under them and drops some comments inside
flow collections and above a first key (--ruamel counts how many anchors its
own round trip changes). A key path (`galaxy_info.galaxy_tags`,
`steps[2].run`; item numbers from 0) does not change when keys are sorted,
which only reorders each mapping's entries, so the file is not sorted first;
sorting it with ruamel would move a comment line with the key above it, as
ruamel attaches it, where kestrune promises to move it with the key below.

Anchors, for a comment on line L at column c (an entry is a mapping's key with
its value, or a sequence's item; it starts at its key, at an item's dash, or
at a flow item's value):

  on P       after content on its line. Inside a flow collection P is the entry
             it follows (the collection's owner when none); elsewhere the
             deepest block entry that starts on L, else the deepest one whose
             lines hold L. So `gems: [a, b]  # c` is on `gems`, not on its
             last item, and `- # c` (nothing but a dash before it) is above
             that item.
  above P    on a line of its own, indented no further than the next content
             line: the first entry that starts on that line (an item whose
             first key is there may also be named by that key).
  under P    on a line of its own, indented past the start of entry P, which
             ends before the next content line: below P's content, in its
             block. P is the deepest such entry around the line above. An
             entry's start here is its key's column; an item's dash when its
             value is a block collection (whose keys stand further in), its
             value's column otherwise, so that `- 1` then `  # c` then `- 2`
             reads as above the second item, as kestrune places it.
  heading    above the first content line, set off from it by a blank line;
             the same as above the root when the root holds no entry.
  end        after the last content line, however indented: comments at the
             end of the file stay at its end. In a file of comments alone,
             every comment is both end and heading.

Inside a flow collection an own-line comment is above the next entry of that
collection, or under the collection's owner when none follows. In the output
a comment after the last content line is `end` and also what its indentation
says (`under P`), since the writer puts below the last node what stands below
it; in the file it is only `end`. A comment matches when one of its names in
the output is one of its names in the file; comments with the same text are
matched as a multiset, whatever their order. Each one that does not match is
counted once, in the class of its anchor in the file.

A file is left out (and counted) when kestrune does not format it (it does not
read, holds several documents or gives a key twice) or ruamel does not compose it.
"""

import argparse
import bisect
import collections
import pathlib
import re
import subprocess
import sys

try:
    from ruamel.yaml import YAML
    from ruamel.yaml.nodes import MappingNode, ScalarNode, SequenceNode
except ImportError:
    sys.exit("ruamel.yaml not found: put its unpacked dist-packages on PYTHONPATH (see the top of "
             "this script)")

BREAK = re.compile("\r\n|[\r\n\x85\u2028\u2029]")
# Plain keys that YAML 1.1 reads as booleans or null, as kestrune does (ruamel
# reads YAML 1.2): a workflow's `on:` is written `true:`.
BOOLEANS = {word: str(value).lower() for value, words in (
    (True, "y Y yes Yes YES true True TRUE on On ON"),
    (False, "n N no No NO false False FALSE off Off OFF")) for word in words.split()}
NULLS = {"", "~", "null", "Null", "NULL"}
INDICATORS = {"-", "?", ":", "---", "..."}


class Entry:
    __slots__ = ("path", "start", "line", "nest", "value", "flow", "parent", "end", "end_line",
                 "depth")


class Text:
    """A YAML text with its lines, its nodes' places and its comments."""

    def __init__(self, text):
        if text.startswith("\ufeff"):
            text = text[1:]
        self.text = text
        self.line_starts = [0] + [m.end() for m in BREAK.finditer(text)]
        node = YAML(typ="rt").compose(text)
        self.entries = []
        self.flows = []  # (start, end, node, owner entry or None)
        self.scalar_spans = []  # where a "#" is no comment
        self.content = set()  # lines that hold content
        self.entry_of_value = {}
        self.visited = set()
        if node is not None:
            self._walk(node, (), None, False)
        self.scalar_spans.sort()
        self.span_starts = [s for s, _ in self.scalar_spans]
        self.content_lines = sorted(self.content)
        self.comments = self._comments()

    # --- places -------------------------------------------------------------

    def line_of(self, index):
        return bisect.bisect_right(self.line_starts, index) - 1

    def column_of(self, index):
        return index - self.line_starts[self.line_of(index)]

    def line_text(self, line):
        start = self.line_starts[line]
        end = self.line_starts[line + 1] if line + 1 < len(self.line_starts) else len(self.text)
        return BREAK.sub("", self.text[start:end])

    def indent_of(self, line):
        text = self.line_text(line)
        return len(text) - len(text.lstrip(" \t"))

    # --- nodes --------------------------------------------------------------

    @staticmethod
    def _empty(node):
        return isinstance(node, ScalarNode) and node.value == "" and node.style is None

    @staticmethod
    def _block_collection(node):
        return isinstance(node, (MappingNode, SequenceNode)) and not node.flow_style and node.value

    def _cover(self, start, end):
        first = self.line_of(start)
        last = self.line_of(max(start, end - 1)) if end > start else first
        self.content.update(range(first, last + 1))

    def _dash_before(self, index, column):
        """The index of the dash of the block item whose value starts at `index`."""
        at = index - 1
        while at >= 0:
            if self.text[at] == "-" and self.column_of(at) == column:
                before = self.text[self.line_starts[self.line_of(at)]:at]
                if "#" not in before:
                    return at
            at -= 1
        return index

    def _walk(self, node, path, owner, in_flow):
        """Records `node` and what it holds; returns the end of its last content."""
        # An alias: the node stands, and its comments are, where its anchor is.
        if id(node) in self.visited:
            return -1
        self.visited.add(id(node))
        if isinstance(node, ScalarNode):
            if self._empty(node):
                return -1
            start, end = node.start_mark.index, node.end_mark.index
            if node.style in ("|", ">"):
                self.content.add(self.line_of(start))  # the header line
                header_end = self.line_starts[self.line_of(start) + 1] \
                    if self.line_of(start) + 1 < len(self.line_starts) else end
                self.scalar_spans.append((header_end, end))
                if end > header_end:
                    self._cover(header_end, end)
                # Its last line break is no content.
                stripped = self.text[start:end].rstrip("\r\n\x85\u2028\u2029 ")
                return start + len(stripped)
            self.scalar_spans.append((start, end))
            self._cover(start, end)
            return end
        flow = bool(node.flow_style)
        last = -1
        if flow:
            self.flows.append((node.start_mark.index, node.end_mark.index, node, owner))
            self.content.add(self.line_of(node.start_mark.index))
            self.content.add(self.line_of(max(node.start_mark.index, node.end_mark.index - 1)))
            last = node.end_mark.index
        children = []
        if isinstance(node, MappingNode):
            for key, value in node.value:
                name = key.value if isinstance(key, ScalarNode) else "?"
                if isinstance(key, ScalarNode) and key.style is None:
                    name = "null" if name in NULLS else BOOLEANS.get(name, name)
                start = key.start_mark.index
                children.append((path + (name,), start, self.column_of(start), value, key))
        else:
            for number, value in enumerate(node.value):
                start = value.start_mark.index
                if not flow:
                    start = self._dash_before(start, node.start_mark.column)
                    self.content.add(self.line_of(start))
                if flow or self._block_collection(value):
                    nest = self.column_of(start)
                elif self._empty(value):
                    nest = self.column_of(start) + 2
                else:
                    nest = self.column_of(value.start_mark.index)
                children.append((path + (number,), start, nest, value, None))
        for child_path, start, nest, value, key in children:
            entry = Entry()
            entry.path = child_path
            entry.start = start
            entry.line = self.line_of(start)
            entry.nest = nest  # the column a comment must be past to be under it
            entry.value = value
            entry.flow = flow or in_flow
            entry.parent = owner
            entry.depth = len(child_path)
            self.entries.append(entry)
            self.entry_of_value[id(value)] = entry
            end = start + 1
            if key is not None:
                end = max(end, self._walk(key, child_path, entry, flow or in_flow))
            end = max(end, self._walk(value, child_path, entry, flow or in_flow))
            entry.end = end
            entry.end_line = self.line_of(max(start, end - 1))
            last = max(last, end)
        return last

    # --- comments -----------------------------------------------------------

    def _in_scalar(self, index):
        at = bisect.bisect_right(self.span_starts, index) - 1
        return at >= 0 and self.scalar_spans[at][0] <= index < self.scalar_spans[at][1]

    def _comments(self):
        found = []
        for line in range(len(self.line_starts)):
            start = self.line_starts[line]
            text = self.line_text(line)
            for column, ch in enumerate(text):
                if ch != "#" or (column > 0 and text[column - 1] not in " \t"):
                    continue
                if self._in_scalar(start + column):
                    continue
                found.append((line, column, start + column, text[column:].rstrip(" \t")))
                break
        return found

    # --- anchors ------------------------------------------------------------

    def _innermost_flow(self, index):
        best = None
        for start, end, node, owner in self.flows:
            if start < index < end and (best is None or start > best[0]):
                best = (start, end, node, owner)
        return best

    def _flow_entries(self, node):
        return [self.entry_of_value[id(v if isinstance(node, SequenceNode) else v[1])]
                for v in node.value]

    def _starting_on(self, line, block_only=True):
        return [e for e in self.entries if e.line == line and not (block_only and e.flow)]

    def _deepest(self, entries):
        return max(entries, key=lambda e: (e.depth, e.start)) if entries else None

    def _covering(self, line):
        return self._deepest(
            [e for e in self.entries if not e.flow and e.line <= line <= e.end_line])

    @staticmethod
    def _within(entry, outer):
        return entry is not None and entry.path[:len(outer.path)] == outer.path

    def _above(self, line):
        starting = self._starting_on(line, block_only=False)
        if not starting:
            entry = self._covering(line)
            return {("above", entry.path if entry else ())}, entry
        first = min(starting, key=lambda e: (e.start, e.depth))
        names = {("above", first.path)}
        # An item whose first key stands on its dash's line.
        for entry in starting:
            if entry.parent is first and entry.line == first.line:
                names.add(("above", entry.path))
        return names, first

    def _under(self, previous, column, next_entry):
        entry = self._covering(previous)
        while entry is not None:
            if entry.nest < column and not self._within(next_entry, entry):
                return entry
            entry = entry.parent
        return None

    def anchors(self, comment):
        """The names of a comment's place and, for the classes, what it is."""
        names, kind = self._anchors(comment)
        # Above a root that holds no entry is the heading, and the other way round.
        if ("heading",) in names or ("above", ()) in names:
            if kind == "above":
                kind = "above root"
            names = names | {("heading",), ("above", ())}
        return names, kind

    def _anchors(self, comment):
        line, column, index, _ = comment
        prefix = self.text[self.line_starts[line]:index]
        words = prefix.split()
        flow = self._innermost_flow(index)
        if words and all(word in INDICATORS for word in words):
            items = [e for e in self._starting_on(line) if isinstance(e.path[-1], int)]
            if items:
                item = self._deepest(items)
                return {("above", item.path)}, "above"
            words = []
        if words:
            if flow is not None:
                entries = [e for e in self._flow_entries(flow[2]) if e.end <= index]
                if entries:
                    return {("on", max(entries, key=lambda e: e.end).path)}, "on in flow"
                return {("on", flow[3].path if flow[3] else ())}, "on in flow"
            entry = self._deepest(self._starting_on(line)) or self._covering(line)
            kind = "on"
            if entry is not None:
                value = entry.value
                closing = isinstance(value, (MappingNode, SequenceNode)) and value.flow_style and \
                    self.line_of(max(value.start_mark.index, value.end_mark.index - 1)) == line
                if closing:
                    kind = "on after flow"
            return {("on", entry.path if entry else ())}, kind
        lines = self.content_lines
        if not lines:  # nothing but comments: above it and at the end are one
            return {("end",), ("heading",)}, "end"
        at = bisect.bisect_left(lines, line)
        previous = lines[at - 1] if at > 0 else None
        following = lines[at] if at < len(lines) else None
        if flow is not None:
            later = [e for e in self._flow_entries(flow[2]) if e.start > index]
            if later:
                return {("above", min(later, key=lambda e: e.start).path)}, "above in flow"
            return {("under", flow[3].path if flow[3] else ())}, "under in flow"
        if previous is None:
            if following is None:
                return {("end",)}, "end"
            # The heading, as the README has it: up to the last blank line above the content.
            blank = [n for n in range(line + 1, following) if not self.line_text(n).strip()]
            if blank:
                return {("heading",)}, "heading"
            return self._above(following)[0], "above"
        if following is None:
            names = {("end",)}
            entry = self._under(previous, column, None)
            if entry is not None:
                names.add(("under", entry.path))
            return names, "end"
        names, next_entry = self._above(following)
        if column > self.indent_of(following):
            entry = self._under(previous, column, next_entry)
            if entry is not None:
                kind = "under block" if self._block_collection(entry.value) else "under inline"
                return {("under", entry.path)}, kind
        return names, "above"


CLASSES = {
    "end": "after the last content line (should stay at the end)",
    "under inline": "under a key or item whose value ends on its line (`k: []`, `k:`, `k: v`)",
    "under block": "under the content of a block collection",
    "on after flow": "after a flow collection, on its line",
    "on in flow": "after an entry inside a flow collection",
    "on": "after other content on its line",
    "above in flow": "on its own line inside a flow collection",
    "under in flow": "at the end of a flow collection",
    "above": "on its own line above a key or item",
    "above root": "above a root that holds no key or item (`[]`, `{}`)",
    "heading": "the file's heading",
    "lost": "missing from the output",
}


def describe(names):
    def one(name):
        if len(name) == 1:
            return name[0]
        path = "".join(f"[{p}]" if isinstance(p, int) else f".{p}" for p in name[1])
        return f"{name[0]} {path.lstrip('.') or '(root)'}"
    return " | ".join(sorted(one(n) for n in names))


def compare(reference, output):
    """Each reference comment that lands elsewhere in `output`: (class, comment, names, found)."""
    waiting = collections.defaultdict(list)
    for comment in output.comments:
        waiting[comment[3]].append(output.anchors(comment)[0])
    wrong = []
    for comment in reference.comments:
        names, kind = reference.anchors(comment)
        if kind == "end" and reference.content_lines:
            names = {("end",)}  # in the file, only the end is the end
        candidates = waiting[comment[3]]
        hit = next((i for i, found in enumerate(candidates) if found & names), None)
        if hit is not None:
            candidates.pop(hit)
            continue
        wrong.append([kind, comment, names, None])
    for item in wrong:
        candidates = waiting[item[1][3]]
        if candidates:
            item[3] = candidates.pop(0)
        else:
            item[0] = "lost"
    return wrong


def files_of(arguments):
    for argument in arguments:
        path = pathlib.Path(argument)
        if path.is_dir():
            yield from sorted(p for p in path.iterdir() if p.suffix in (".yml", ".yaml"))
        else:
            yield path


def ruamel_round_trip(text):
    """ruamel's round trip of a text, indented as the text is."""
    import io
    from ruamel.yaml.util import load_yaml_guess_indent
    _, indent, dash = load_yaml_guess_indent(text)
    yaml = YAML(typ="rt")
    yaml.width = 4096
    yaml.indent(mapping=indent or 2, sequence=(indent or 2) + (dash or 0), offset=dash or 0)
    out = io.StringIO()
    yaml.dump(yaml.load(text), out)
    return out.getvalue()


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--kestrune", required=True, help="the built kestrune program")
    parser.add_argument("--summary", action="store_true",
                        help="print the counts only, not each comment that lands elsewhere")
    parser.add_argument("--ruamel", action="store_true",
                        help="also measure ruamel's own round trip (unsorted) against the file")
    parser.add_argument("paths", nargs="+")
    arguments = parser.parse_args()

    total = 0
    skipped = []
    by_class = collections.defaultdict(list)
    files_wrong = set()
    ruamel_total = ruamel_wrong = ruamel_failed = 0
    ruamel_files = set()
    for path in files_of(arguments.paths):
        with open(path, encoding="utf-8", errors="surrogateescape", newline="") as file:
            text = file.read()
        if "#" not in text:
            continue
        run = subprocess.run([arguments.kestrune, "format", str(path)], capture_output=True)
        if run.returncode != 0:
            skipped.append((path, "kestrune: " + run.stderr.decode(errors="replace").strip()))
            continue
        try:
            reference = Text(text)
        except Exception as error:  # ruamel refuses it
            skipped.append((path, f"ruamel: {type(error).__name__}"))
            continue
        if not reference.comments:
            continue
        output = Text(run.stdout.decode("utf-8"))
        total += len(reference.comments)
        for kind, comment, names, found in compare(reference, output):
            by_class[kind].append((path, comment, names, found))
            files_wrong.add(path)
        if arguments.ruamel:
            try:
                again = Text(ruamel_round_trip(text))
            except Exception:  # ruamel's emitter fails on a few files
                ruamel_failed += 1
            else:
                ruamel_total += len(reference.comments)
                moved = len(compare(reference, again))
                ruamel_wrong += moved
                if moved:
                    ruamel_files.add(path)

    wrong = sum(len(v) for v in by_class.values())
    print(f"comments: {total}, landing elsewhere: {wrong}, in {len(files_wrong)} files")
    for kind in CLASSES:
        if by_class.get(kind):
            print(f"  {len(by_class[kind]):5}  {CLASSES[kind]}")
    if arguments.ruamel:
        print(f"ruamel's own round trip: {ruamel_wrong} of {ruamel_total} elsewhere, in "
              f"{len(ruamel_files)} files ({ruamel_failed} files it could not write)")
    if skipped:
        print(f"files left out: {len(skipped)}")
        for path, why in skipped:
            print(f"  {path.name}: {why.splitlines()[0] if why else ''}")
    if not arguments.summary:
        for kind in CLASSES:
            for path, comment, names, found in by_class.get(kind, []):
                text = comment[3] if len(comment[3]) <= 60 else comment[3][:57] + "..."
                print(f"{CLASSES[kind].split(' (')[0]}: {path.name}:{comment[0] + 1}: {text}")
                print(f"    file: {describe(names)}; kestrune: "
                      f"{describe(found) if found else 'missing'}")


if __name__ == "__main__":
    main()
