"""The word-list generator reading an English-into-the-language dictionary the other way
round: which word it takes from an entry, and which English headword becomes its clue."""

import gzip
import importlib.util
import os
import tempfile
import unittest

GENERATOR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data",
                         "make-wordlist.py")
spec = importlib.util.spec_from_file_location("make_wordlist", GENERATOR)
generator = importlib.util.module_from_spec(spec)
spec.loader.exec_module(generator)


def b64(number):
    digits = ""
    while True:
        digits = generator.B64[number % 64] + digits
        number //= 64
        if not number:
            return digits


def write_dictd(directory, name, entries):
    """A dictd dictionary (NAME.index and NAME.dict.dz) holding the given entry texts."""
    data, index = b"", []
    for head, text in entries:
        raw = text.encode("utf-8")
        index.append(f"{head}\t{b64(len(data))}\t{b64(len(raw))}\n")
        data += raw
    with gzip.open(os.path.join(directory, name + ".dict.dz"), "wb") as f:
        f.write(data)
    with open(os.path.join(directory, name + ".index"), "w", encoding="utf-8") as f:
        f.writelines(sorted(index))


class ReverseDictionary(unittest.TestCase):
    def setUp(self):
        self.directory = tempfile.TemporaryDirectory()
        write_dictd(self.directory.name, "eng-xx", [
            ("mood", "mood /muːd/\nhumor\n"),
            ("humour", "humour /ˈhjuːmə/\n1. humor\n2. gracia (de un chiste)\n"),
            ("propose", "propose /prəˈpəʊz/\nproponer, sugerir\n"),
            ("Spain", "Spain /speɪn/\nEspaña\n"),
            ("around", "around /əraʊnd/\nalrededor de\n"),
        ])
        self.reverse = generator.load_reverse_dictionary(self.directory.name, "eng-xx")

    def tearDown(self):
        self.directory.cleanup()

    def test_each_translation_points_back_to_its_headword_and_place(self):
        cases = [
            ("humor", [("mood", 0), ("humour", 0)]),
            # A remark in brackets is not part of the word.
            ("gracia", [("humour", 1)]),
            ("sugerir", [("propose", 1)]),
            # Phrases are kept as such; the generator passes over anything with a space.
            ("alrededor de", [("around", 0)]),
        ]
        for word, givers in cases:
            with self.subTest(word=word):
                self.assertEqual(sorted(self.reverse[word]), sorted(givers))

    def test_clue_is_the_common_english_word_with_to_for_verbs(self):
        english_rank = {"mood": 900, "humour": 5000, "propose": 3000}
        cases = [
            # The commoner English word wins when the word is the first translation of both.
            ("humor", False, "mood"),
            ("proponer", True, "to propose"),
            # A name in capitals never becomes a clue.
            ("España", False, None),
        ]
        for word, verb, clue in cases:
            with self.subTest(word=word):
                self.assertEqual(generator.choose_reverse_clue(word, self.reverse[word], verb,
                                                               english_rank), clue)

    def test_a_later_translation_loses_to_a_first_one(self):
        givers = [("suggest", 1), ("propose", 0)]
        rank = {"suggest": 1000, "propose": 1000}
        self.assertEqual(generator.choose_reverse_clue("sugerir", givers, True, rank), "to propose")


if __name__ == "__main__":
    unittest.main()
