#!/usr/bin/env python3
"""Writes WINDOWS.md, the index of every window: the name it is registered under (the main window's entries open
it by that name), its class, caption, what it is and its file.

Read from the sources: the registrations (registerWindow calls, the helpers that wrap them and the kind tables
whose rows name a window class), each window header's comment above its class, and the caption the window sets.

    python3 scripts/window_index.py           writes WINDOWS.md
    python3 scripts/window_index.py --check   fails when WINDOWS.md is not what the sources give, when a window
                                              header has no comment above its class, a registration's window
                                              is not found, or a window's class or file carries an older name
                                              (kept only in the header comment's "Form:" line)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = "WINDOWS.md"
SUBSYSTEMS = ["foundation", "printing", "masterdata", "finance", "inventory", "purchasing", "sales", "reports",
              "till", "backup"]
WINDOW_BASES = {"QDialog", "QMainWindow"}
WIDGET_BASES = {"QWidget", "QFrame"}


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def tracked(pattern):
    """The subsystems' files whose name ends as `pattern` ("*.h"), sorted."""
    found = []
    for sub in SUBSYSTEMS:
        for folder, _, names in os.walk(os.path.join(ROOT, sub)):
            found += [os.path.relpath(os.path.join(folder, n), ROOT) for n in names if n.endswith(pattern[1:])]
    return sorted(found)


def bare(name):
    return name.split("::")[-1]


def body_of(text, start):
    """The text from `start` to the closing brace of a function or lambda at the start of a line."""
    end = re.search(r"\n\}", text[start:])
    return text[start:start + end.start()] if end else text[start:]


def balanced(text, start):
    """The text from `start` (just past an opening parenthesis) to its closing one."""
    depth, i = 1, start
    while i < len(text) and depth:
        depth += {"(": 1, ")": -1}.get(text[i], 0)
        i += 1
    return text[start:i - 1]


CLASS_RE = re.compile(r"^class\s+(\w+)(?:\s+final)?\s*:\s*([^{;]*)\{", re.M)


class Classes:
    """Every class a windows header declares with a base: qualified name -> file, bases, comment above it."""

    def __init__(self):
        self.info = {}
        for path in tracked("*.h"):
            if "/windows/" not in path:
                continue
            text = read(path)
            lines = text.split("\n")
            for m in CLASS_RE.finditer(text):
                spaces = re.findall(r"^namespace\s+(\w+)\s*\{", text[:m.start()], re.M)
                name = (spaces[-1] + "::" if spaces else "") + m.group(1)
                bases = [re.sub(r"\b(public|protected|private)\b", "", b).strip() for b in m.group(2).split(",")]
                i, comment, forms = text.count("\n", 0, m.start()) - 1, [], []
                while i >= 0 and lines[i].strip().startswith("//"):
                    line = lines[i].strip()[2:].strip()
                    form = re.match(r"Form:\s*(.+?)\.?$", line)
                    if form:
                        forms = [f.strip() for f in form.group(1).split(",")]
                    else:
                        comment.insert(0, line)
                    i -= 1
                self.info.setdefault(name, {"file": path, "bases": bases, "comment": " ".join(comment),
                                            "forms": forms})

    def find(self, name, near=""):
        """The qualified class a (possibly bare) name means, preferring one in the subsystem of `near`."""
        if name in self.info:
            return name
        found = [q for q in self.info if bare(q) == bare(name)]
        if len(found) > 1:
            found = [q for q in found if self.info[q]["file"].split("/")[0] == near.split("/")[0]] or found
        return found[0] if found else None

    def derives(self, name, bases, seen=()):
        if bare(name) in bases:
            return True
        q = self.find(name, self.info.get(seen[-1], {}).get("file", "") if seen else "")
        if not q or q in seen:
            return False
        return any(self.derives(b, bases, seen + (q,)) for b in self.info[q]["bases"])


def opened_class(body, classes, near):
    """The class a registration's opener shows: the type of the variable it runs exec() on, else a window class
    it names as a template argument, builds with `new` or declares."""
    m = re.search(r"(\w+)\.exec\(\)", body)
    if m:
        decl = re.search(r"([\w:]+)\s+" + m.group(1) + r"\s*\(", body)
        if decl and classes.find(decl.group(1), near):
            return classes.find(decl.group(1), near)
    for pattern in (r"<([\w:]+)>\(", r"new\s+([\w:]+)\s*\(", r"([\w:]+)\s+\w+\s*\("):
        for m in re.finditer(pattern, body):
            if classes.find(m.group(1), near):
                return classes.find(m.group(1), near)
    return None


def kind_rows(table, owner):
    """The rows of the kind table `table()` (a list of `owner` values): their window classes and captions, read
    from the rows' `x.windowClass = …` and `x.caption`/`x.title` assignments."""
    for path in tracked("*.cpp"):
        text = read(path)
        if not re.search(r"QList<(?:\w+::)?" + re.escape(bare(owner)) + r">\s*&" + bare(table) + r"\(\)", text):
            continue
        rows = []
        for part in re.split(r"(?=\b\w+\.windowClass\s*=)", text)[1:]:
            cls = re.match(r'\w+\.windowClass\s*=\s*\w*\(?"([^"]+)"', part)
            cap = re.search(r'\w+\.(?:caption|title)\s*=\s*\w*\(?"([^"]+)"', part)
            if cls:
                rows.append((cls.group(1), cap.group(1) if cap else None))
        return rows
    raise SystemExit(f"window_index: no table {table}() of {owner}")


def first_argument(args):
    """The first of a call's arguments (up to the first comma outside parentheses)."""
    depth = 0
    for i, c in enumerate(args):
        depth += {"(": 1, ")": -1}.get(c, 0)
        if c == "," and depth == 0:
            return args[:i].strip()
    return args.strip()


def field_rows(field, expression):
    """The rows of a table of designated initialisers that set `.<field>Class = u"…"`: each row's window class
    and its `.<field>Caption`; only the row of the enum value the expression names, when it names one."""
    enum = re.search(r"\((\w+::\w+)\)", expression)
    for path in tracked("*.cpp"):
        text = read(path)
        if not re.search(r"\." + field + r'Class\s*=\s*u?"', text):
            continue
        rows = []
        for row in re.split(r"\{\s*(?=\.)", text)[1:]:
            cls = re.search(r"\." + field + r'Class\s*=\s*u?"([^"]+)"', row)
            cap = re.search(r"\." + field + r'Caption\s*=\s*u?"([^"]+)"', row)
            if cls and (not enum or enum.group(1) in row):
                rows.append((cls.group(1), cap.group(1) if cap else None))
        return rows
    return []


def registered_names(expression, before):
    """(name, caption or None) of each window a registration's name expression stands for: a literal, a kind
    table's `windowClass` in the loop around the call, or a `…Class` field of a table of designated
    initialisers; None when the expression is not understood."""
    literal = re.match(r'QStringLiteral\("([^"]+)"\)$', expression)
    if literal:
        return [(literal.group(1), None)]
    if expression.endswith(".windowClass"):
        loop = before.rsplit("for (", 1)[1]
        table = re.search(r":\s*([\w:]+)\(\)\)", loop).group(1)
        owner = re.search(r"const\s+([\w:]+)\s*&", loop).group(1)
        return kind_rows(table, owner)
    field = re.search(r"\.(\w+)Class\b", expression)
    if field:
        return field_rows(field.group(1), expression) or None
    return None


def registrations(classes):
    """(registered name, qualified class or None, caption or None) for every registration, and the name
    expressions not understood."""
    found, unknown = [], []
    for path in tracked("*.cpp"):
        text = read(path)
        if "/windows/" not in path or "registerWindow(" not in text or path.endswith("WindowRegistry.cpp"):
            continue
        functions = {f.group(1): body_of(text, f.end()) for f in re.finditer(r"^\w[\w:<>]*\s+(\w+)\([^;{]*\)\s*\{",
                                                                          text, re.M)}
        # helpers that register: their name -> (the template parameter, or the class their opener shows)
        helpers, parameters = {}, set()
        for h in re.finditer(r"(template\s*<typename\s+(\w+)>\s*)?void\s+(\w+)\(const QString &(\w+)[^)]*\)\s*\{",
                             text):
            body = body_of(text, h.end())
            if "registerWindow(" in body:
                helpers[h.group(3)] = (h.group(2), opened_class(body, classes, path))
                parameters.add(h.group(4))
        calls = [(call, None, None) for call in re.finditer(r"\bregisterWindow\(", text)]
        calls += [(call, helper, spec) for helper, spec in helpers.items()
                  for call in re.finditer(r"\b" + helper + r"(?:<([\w:]+)>)?\(", text)]
        for call, helper, spec in calls:
            args = balanced(text, call.end())
            expression = first_argument(args)
            if expression.startswith("const QString") or (helper is None and expression in parameters):
                continue  # a definition, or a helper's own registration (counted at the helper's callers)
            if helper is None:
                opener = args[len(expression):].strip(", \n")
                cls = opened_class(functions.get(opener, args), classes, path)
            else:
                cls = classes.find(call.group(1), path) if spec[0] and call.group(1) else spec[1]
            names = registered_names(expression, text[:call.start()])
            if names is None:
                unknown.append(f"{path}: {expression}")
                continue
            found += [(name, cls, caption) for name, caption in names]
    return found, unknown


def window_classes(classes, registered, sources):
    """Classes deriving from a dialog or main window, widgets made top-level windows (a title or window flags
    set in their own source), and the registered ones."""

    def top_level(name):
        text = sources.get(os.path.splitext(classes.info[name]["file"])[0] + ".cpp", "")
        return bare(name) + "::" in text and re.search(r"setWindowTitle|setWindowFlags|Qt::Window\b", text)

    return {name for name in classes.info
            if classes.derives(name, WINDOW_BASES) or name in registered
            or (classes.derives(name, WIDGET_BASES) and top_level(name))}


def first_sentence(text):
    m = re.match(r"(.+?[.!?])(\s|$)", text)
    return (m.group(1) if m else text).strip()


CJK_RUN = r"[^\x00-\x7f](?:[^\x00-\x7f]|[ ()/0-9-])*"


def caption_of(name, info, sources):
    """The caption the header names: `caption "…"`, the Chinese words (quoted or not) its comment opens with, or
    the Chinese words in parentheses after its first words; else the first literal title its constructor sets."""
    comment = info["comment"]
    m = (re.search(r'caption\s+"([^"]+)"', comment) or re.match(r'"(' + CJK_RUN + r')"', comment)
         or re.match(r"(" + CJK_RUN + r")(?:[:：.]|$)", comment))
    if m:
        return m.group(1).strip()
    m = re.match(r"[^(.:]*?\((?=[^\x00-\x7f])", comment)
    if m:
        return balanced(comment, m.end()).strip()
    cls = re.escape(bare(name))
    for text in sources:
        for t in re.finditer(r"\b" + cls + r"::" + cls + r"\(", text):
            c = re.search(r'setWindowTitle\((?:QStringLiteral\()?"([^"]+)"', body_of(text, t.end()))
            if c:
                return c.group(1)
    return ""


def core(name, is_class=True):
    """A class or file name without the marks of a window (T, Tfrm_, frm_, _frm …), in lower case."""
    name = re.sub(r"^T(?:[Ff]rm_?)?", "", bare(name)) if is_class else name
    name = re.sub(r"^frm_", "", name, flags=re.I)
    return re.sub(r"_?frm$", "", name, flags=re.I).lower()


def file_note(name, windows, classes):
    path = classes.info[name]["file"]
    stem = os.path.splitext(os.path.basename(path))[0]
    if stem == bare(name) or core(stem, False) == core(name):
        return ""
    same_file = [c for c in classes.info if classes.info[c]["file"] == path]
    owner = [c for c in same_file if bare(c) == stem or core(c) == core(stem, False)]
    if owner:
        return f"in the file of `{bare(owner[0])}`"
    if len([c for c in same_file if c in windows]) > 1:
        return "one of the file's windows"
    return "**file not named after its class**"


def cell(text):
    return text.replace("|", "\\|") if text else "—"


def build():
    classes = Classes()
    regs, unknown = registrations(classes)
    sources = {path: read(path) for path in tracked("*.cpp") if "/windows/" in path}
    windows = window_classes(classes, {cls for _, cls, _ in regs if cls}, sources)
    by_class = {}
    for name, cls, caption in regs:
        by_class.setdefault(cls, []).append((name, caption))
    rows, missing = [], []
    for cls in sorted(windows, key=lambda c: (classes.info[c]["file"], bare(c))):
        info = classes.info[cls]
        if not info["comment"]:
            missing.append(f"{info['file']}: {cls}")
        folder = os.path.dirname(info["file"])
        default_caption = caption_of(cls, info, [t for p, t in sources.items() if os.path.dirname(p) == folder])
        notes = ["shared base"] if any(classes.derives(b, {bare(cls)}, (o,)) for o in windows if o != cls
                                       for b in classes.info[o]["bases"]) else []
        notes += [n for n in [file_note(cls, windows, classes)] if n]
        for name, caption in sorted(by_class.get(cls, [(None, None)]), key=lambda r: r[0] or ""):
            forms = ", ".join(f"`{f}`" for f in info["forms"])
            rows.append([f"`{name}`" if name else "", forms, f"`{cls}`", cell(caption or default_caption),
                         cell(first_sentence(info["comment"])), f"`{info['file']}`", "; ".join(notes)])
    unresolved = [name for name, cls, _ in regs if cls not in windows]
    # A window's class and file are named in English after what it is; its older name is only its "Form:" line.
    for cls in windows:
        stem = os.path.splitext(os.path.basename(classes.info[cls]["file"]))[0]
        if "_" in bare(cls) or not stem[:1].isupper():
            missing.append(f"{classes.info[cls]['file']}: {cls} carries an older name; name it after what it is")
    lines = [
        "# Windows",
        "",
        "Every window of the programs, written by `python3 scripts/window_index.py` from the registrations",
        "(`registerWindow`), the comment above each window class in its header and the captions; a test fails",
        "when this file is stale. \"Registered as\" is the name the main window's entries open a window by; a",
        "window without one is opened from another window (a lookup, a picker, an entry dialog) or is a program's",
        "own first window. \"Form\" is the window's older name, kept in the \"Form:\" line of its header comment so a",
        "search for it finds the header. A \"shared base\" is the window other windows derive from.",
        "",
        "| registered as | form | class | caption | what it is | file | note |",
        "|---|---|---|---|---|---|---|",
    ]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    lines += ["", f"{len(windows)} window classes, {len(regs)} registered names.", ""]
    return "\n".join(lines), missing, unresolved + unknown


def main():
    text, missing, unresolved = build()
    problems = [m if " carries " in m else f"window header without a comment above its class: {m}" for m in missing]
    problems += [f"registration whose window was not found: {u}" for u in unresolved]
    if "file not named after its class" in text:
        problems.append("a window's file is not named after its class: see the notes of WINDOWS.md")
    path = os.path.join(ROOT, OUTPUT)
    if "--check" in sys.argv[1:]:
        current = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
        if current != text:
            problems.append(f"{OUTPUT} is stale: run python3 scripts/window_index.py")
    else:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    for p in problems:
        print(p, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
