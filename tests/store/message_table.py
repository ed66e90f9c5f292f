#!/usr/bin/env python3
# Every message pattern of the core, the CLI, the window and the module's bindings has its
# English in the table of messages, with the same arguments and no Russian
# letter, and the table holds no pattern the sources no longer use.
# Usage: message_table.py SOURCE_DIR
import pathlib
import re
import sys

CYRILLIC = re.compile("[\u0400-\u04FF]")
LITERAL = re.compile(r'\s*"((?:[^"\\]|\\.)*)"')
# A call whose first argument is a pattern: its adjacent literals joined.
PATTERN_CALL = re.compile(r"\b(?:Message|UsageError|Fof2Error|NotADatabase|StationMismatch|Fail)\s*\(")
# A pattern chosen by a condition: Message(flag ? "…" : "…").
CHOSEN = re.compile(r"\bMessage\s*\(\s*[^;\"?()]*\?")
# Require(args, present, "what"), RequireFor(args, option, needed, "what") and
# FailWrite(file, "why"): the last literal; a reason kept for later: problem = "…".
REQUIRE_CALL = re.compile(r"\b(?:Require|RequireFor|FailWrite)\s*\(")
KEPT = re.compile(r'\bproblem = "((?:[^"\\]|\\.)*)"')
# A reading log's entries take messages: every literal of the call.
LOG_CALL = re.compile(r"\blog_?\.(?:Skip|Reject|Note)\s*\(")
# The reasons of the system's errors are patterns returned by name.
REASON = re.compile(r'case E[A-Z]+: return "((?:[^"\\]|\\.)*)"')


def joined(text, at):
    parts = []
    while match := LITERAL.match(text, at):
        parts.append(match.group(1))
        at = match.end()
    return "".join(parts)


def patterns(root):
    found = set()
    sources = sorted(root.glob("src/**/*.[ch]*"))  # the window's core-style messages too
    for path in sources:
        if path.name == "english_messages.cpp":
            continue
        text = path.read_text()
        for call in PATTERN_CALL.finditer(text):
            found.add(joined(text, call.end()))
        for call in REQUIRE_CALL.finditer(text):
            literals = re.findall(r'"((?:[^"\\]|\\.)*)"', text[call.end():text.find(";", call.end())])
            if literals:
                found.add(literals[-1])
        for call in CHOSEN.finditer(text):
            first = LITERAL.match(text, call.end())
            found.add(joined(text, call.end()))
            found.add(joined(text, text.index(":", first.end()) + 1))
        found.update(REASON.findall(text))
        found.update(KEPT.findall(text))
        for call in LOG_CALL.finditer(text):
            at, end = call.end(), text.find(";", call.end())
            while (start := text.find('"', at, end)) >= 0:
                found.add(joined(text, start))
                at = LITERAL.match(text, start).end()
                while (more := LITERAL.match(text, at)):
                    at = more.end()
    return {p for p in found if CYRILLIC.search(p)}


def table(root):
    text = (root / "src/store/english_messages.cpp").read_text()
    body = text[text.index("kMessages[] = {"):text.index("// NOLINTEND")]
    pairs = {}
    for entry in re.finditer(r"\{((?:\s*\"(?:[^\"\\]|\\.)*\")+),((?:\s*\"(?:[^\"\\]|\\.)*\")+)\}", body):
        pairs[joined(entry.group(1), 0)] = joined(entry.group(2), 0)
    return pairs


def main():
    root = pathlib.Path(sys.argv[1])
    used, english = patterns(root), table(root)
    faults = [f"no English: {p}" for p in sorted(used - english.keys())]
    faults += [f"not used: {p}" for p in sorted(english.keys() - used)]
    for ru, en in english.items():
        if CYRILLIC.search(en):
            faults.append(f"Russian in the English of: {ru}")
        if set(re.findall(r"%\d", ru)) != set(re.findall(r"%\d", en)):
            faults.append(f"other arguments in the English of: {ru}")
    print("\n".join(faults) or f"{len(used)} patterns, each with its English")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
