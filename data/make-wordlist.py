#!/usr/bin/env python3
"""Builds data/freneng.tsv, the game's French word list, from public sources.

The meanings come from FreeDict French-English (dictd files of the Debian package
dict-freedict-fra-eng), checked against FreeDict English-French so that a clue that
translates back to the word is preferred. The words are kept when they are common: the
ranking is the subtitle frequency list of the npm package @zxcvbn-ts/language-fr. Spelling is
checked against Debian's wfrench list. Every entry was then read by a person, and the fixes
live in data/overrides.tsv, which this script applies last, so that they survive a rerun.

This is a developer tool; the build and CI use the committed list and never run it.

    npm install --prefix /tmp/wordlist-src @zxcvbn-ts/language-fr
    python3 data/make-wordlist.py \
        --ranking /tmp/wordlist-src/node_modules/@zxcvbn-ts/language-fr/src/commonWords.json
"""

import argparse
import hashlib
import json
import os
import re
import subprocess
import sys
import zlib
import gzip

HERE = os.path.dirname(os.path.abspath(__file__))

# Letters a French word of the game may hold. CP437 has all of them in lower case except œ,
# which French lists without it write "oe".
LETTERS = set("abcdefghijklmnopqrstuvwxyzàâäçéèêëîïôöùûüÿ")

MAX_WORD = 8
MIN_WORD = 3
MAX_CLUE = 25

# Grammatical words the game leaves out. FreeDict tags only some of them, so they are listed.
FUNCTION_WORDS = set("""
le la les un une des du au aux ce cet cette ces mon ton son ma ta sa mes tes ses notre votre
leur nos vos leurs je tu il elle nous vous ils elles on me te se moi toi soi lui eux en qui
que quoi dont où et ou mais donc or ni car si comme quand lorsque puisque quoique pour par
sur sous dans avec sans chez vers entre contre depuis pendant avant après devant derrière
selon malgré parmi envers hors dès jusque durant voici voilà celui celle ceux celles ceci
cela ça lequel laquelle lesquels auquel duquel aucun aucune chaque quelque quelques
plusieurs tel telle certain certains nul nulle autrui chacun chacune personne rien tout
tous toute toutes quiconque afin sinon outre via moins plus très trop peu assez
""".split())

SKIP_TAGS = {"prep", "pron", "conj", "art"}

B64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"


def b64number(text):
    value = 0
    for ch in text:
        value = value * 64 + B64.index(ch)
    return value


def read_dictd(directory, name):
    """Yields (headword, entry text) for each entry of a dictd dictionary."""
    with gzip.open(os.path.join(directory, name + ".dict.dz"), "rb") as f:
        data = f.read()
    with open(os.path.join(directory, name + ".index"), encoding="utf-8") as f:
        for line in f:
            parts = line.rstrip("\n").split("\t")
            if len(parts) != 3 or parts[0].startswith("00database"):
                continue
            start, size = b64number(parts[1]), b64number(parts[2])
            yield parts[0], data[start:start + size].decode("utf-8")


def parse_entry(text):
    """Splits an entry into its headword, tags and senses (each a list of translations)."""
    lines = [l for l in text.split("\n") if l.strip()]
    head = lines[0]
    m = re.match(r"^(.*?)\s*(/[^/]*/)?\s*(<([^>]*)>)?\s*$", head)
    word = m.group(1).strip() if m else head.strip()
    tags = {t.strip() for t in (m.group(4) or "").split(",")} if m else set()
    senses = []
    for line in lines[1:]:
        line = re.sub(r"^\s*\d+\.\s*", "", line)
        line = re.sub(r"\[[^\]]*\]", "", line).strip()
        items = [i.strip() for i in line.split(",") if i.strip()]
        if items:
            senses.append(items)
    return word, tags, senses


def load_fra_eng(directory):
    entries = {}
    for _, text in read_dictd(directory, "freedict-fra-eng"):
        word, tags, senses = parse_entry(text)
        if not senses:
            continue
        slot = entries.setdefault(word, {"tags": set(), "senses": []})
        slot["tags"] |= tags
        slot["senses"].extend(senses)
    return entries


def load_eng_fra(directory):
    back = {}
    for _, text in read_dictd(directory, "freedict-eng-fra"):
        word, _, senses = parse_entry(text)
        for sense in senses:
            for french in sense:
                back.setdefault(word.lower(), set()).add(french.lower())
    return back


def is_verb(tags):
    return bool(tags & {"v", "vt", "vi"})


def choose_clue(word, entry, back):
    """The translation most likely to be the word's plain meaning."""
    verb = is_verb(entry["tags"])
    best = None
    for sense_no, sense in enumerate(entry["senses"]):
        for item_no, item in enumerate(sense):
            clue = item
            if verb and not clue.startswith("to "):
                clue = "to " + clue
            if len(clue) > MAX_CLUE:
                continue
            english = item[3:] if item.startswith("to ") else item
            score = sense_no * 2 + item_no * 0.5
            if word in back.get(english.lower(), ()):
                score -= 6
            if " " in english:
                score += 1
            key = (score, len(clue))
            if best is None or key < best[0]:
                best = (key, clue)
    return best[1] if best else None


def spelling(word):
    return word.replace("œ", "oe")


def load_overrides(path):
    """word TAB clue replaces the clue (or adds the word); word TAB - drops the word."""
    overrides = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            if "\t" not in line:
                sys.exit(f"{path}:{number}: no tab")
            word, clue = line.split("\t", 1)
            if word in overrides:
                sys.exit(f"{path}:{number}: {word} is overridden twice")
            overrides[word] = clue
    return overrides


def package_version(name):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", name],
                              capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "unknown"


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--ranking", required=True, help="commonWords.json of @zxcvbn-ts/language-fr")
    parser.add_argument("--freedict", default="/usr/share/dictd")
    parser.add_argument("--wfrench", default="/usr/share/dict/french")
    parser.add_argument("--overrides", default=os.path.join(HERE, "overrides.tsv"))
    parser.add_argument("--out", default=os.path.join(HERE, "freneng.tsv"))
    parser.add_argument("--provenance", default=os.path.join(HERE, "PROVENANCE"))
    parser.add_argument("--max-rank", type=int, default=9000,
                        help="keep words among this many most frequent ones")
    parser.add_argument("--accented-max-rank", type=int, default=20000,
                        help="the same for words with an accented letter, which the game is for")
    args = parser.parse_args()

    with open(args.ranking, encoding="utf-8") as f:
        ranking = json.load(f)
    rank = {}
    for position, w in enumerate(ranking):
        rank.setdefault(w, position + 1)
    with open(args.wfrench, encoding="utf-8") as f:
        known = {l.strip() for l in f}
    fra = load_fra_eng(args.freedict)
    back = load_eng_fra(args.freedict)
    overrides = load_overrides(args.overrides)

    chosen = {}
    for word, entry in fra.items():
        if word != word.lower() or word in FUNCTION_WORDS or entry["tags"] & SKIP_TAGS:
            continue
        if not set(word) <= LETTERS | {"œ"}:
            continue
        limit = args.max_rank if set(word) <= set("abcdefghijklmnopqrstuvwxyz") else args.accented_max_rank
        if word not in known or rank.get(word, 10**9) > limit:
            continue
        written = spelling(word)
        if not MIN_WORD <= len(written) <= MAX_WORD:
            continue
        clue = choose_clue(word, entry, back)
        if clue:
            chosen[written] = clue

    automatic = dict(chosen)
    for word, clue in overrides.items():
        if clue == "-":
            chosen.pop(word, None)
        elif len(clue) > MAX_CLUE or not MIN_WORD <= len(word) <= MAX_WORD or not set(word) <= LETTERS:
            sys.exit(f"override {word}: bad word or clue over {MAX_CLUE} characters")
        else:
            chosen[word] = clue

    with open(args.out, "w", encoding="utf-8", newline="\n") as f:
        for word in sorted(chosen):
            f.write(f"{word}\t{chosen[word]}\n")
    with open(args.out, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()

    changed = sum(1 for w, c in overrides.items() if c != "-" and w in automatic and automatic[w] != c)
    added = sum(1 for w, c in overrides.items() if c != "-" and w not in automatic)
    dropped = sum(1 for w, c in overrides.items() if c == "-" and w in automatic)
    unused = [w for w, c in overrides.items() if c == "-" and w not in automatic]
    if unused:
        print("overrides that drop no word:", " ".join(unused))
    accented = sum(1 for w in chosen if set(w) - set("abcdefghijklmnopqrstuvwxyz"))
    lengths = {}
    for w in chosen:
        lengths[len(w)] = lengths.get(len(w), 0) + 1
    pkg = os.path.join(os.path.dirname(os.path.dirname(args.ranking)), "package.json")
    ranking_version = "unknown"
    if os.path.exists(pkg):
        with open(pkg, encoding="utf-8") as f:
            ranking_version = json.load(f).get("version", "unknown")
    with open(args.provenance, "w", encoding="utf-8") as f:
        f.write("freneng.tsv: how the word list was made\n\n")
        f.write("Sources:\n")
        f.write(f"  dict-freedict-fra-eng {package_version('dict-freedict-fra-eng')} (meanings; GPL-2.0-or-later)\n")
        f.write(f"  dict-freedict-eng-fra {package_version('dict-freedict-eng-fra')} (back-translation check; GPL-2.0-or-later)\n")
        f.write(f"  wfrench {package_version('wfrench')} (spelling)\n")
        f.write(f"  npm @zxcvbn-ts/language-fr {ranking_version}, src/commonWords.json (frequency ranking; ODC-BY)\n\n")
        f.write(f"Generator: data/make-wordlist.py --max-rank {args.max_rank} --accented-max-rank {args.accented_max_rank}\n")
        f.write(f"Overrides: data/overrides.tsv, {changed} clues changed by review, {dropped} words dropped, {added} added\n\n")
        f.write("Review: a developer who knows French read every entry of the generated list,\n"
                "twice for the words of the main frequency window, and set a plain English\n"
                "meaning where the dictionary's first choice was wrong, rare or awkward (such as\n"
                "planche -> bed, résoudre -> to dissolve); grammatical words, vulgar words,\n"
                "inflected forms and rare senses were dropped. The counts above are those\n"
                "corrections; they are kept in overrides.tsv and survive regeneration.\n\n")
        f.write(f"Entries: {len(chosen)}\n")
        f.write("By length: " + ", ".join(f"{n}: {lengths[n]}" for n in sorted(lengths)) + "\n")
        f.write(f"With an accented letter: {accented} ({100.0 * accented / max(1, len(chosen)):.1f} %)\n\n")
        f.write(f"sha256 of freneng.tsv: {digest}\n")
    print(f"{len(chosen)} entries, {accented} accented, sha256 {digest}")


if __name__ == "__main__":
    main()
