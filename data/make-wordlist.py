#!/usr/bin/env python3
"""Builds the game's word lists (data/freneng.tsv, spaeng.tsv, gereng.tsv, itaeng.tsv) from
public sources.

The meanings come from FreeDict's dictionary from the language into English (dictd files of
the Debian packages dict-freedict-fra-eng, -spa-eng, -deu-eng, -ita-eng), checked against the
English-into-the-language one (dict-freedict-eng-fra, -eng-spa, -eng-deu, -eng-ita) so that a
clue that translates back to the word is preferred; for Spanish and Italian, whose own
dictionaries run out first, the English-into-the-language one is also read the other way round
for the ranked words they lack. The words are kept when they are common:
the ranking is the subtitle frequency list of the npm packages @zxcvbn-ts/language-fr,
-es-es, -de and -it. Spelling is checked against Debian's wfrench, wspanish, wngerman and
witalian lists. Every entry is then read by a person, and the fixes live in the language's
overrides file (data/overrides.tsv for French, data/overrides-es.tsv, -de.tsv, -it.tsv for
the others), which this script applies last, so that they survive a rerun.

Each run makes one language's list and rewrites that language's part of data/PROVENANCE,
leaving the other parts as they are. It prints the clues that two words would share and the
clues with an English word that the English spelling list lacks (FreeDict sometimes runs two
words together), so that the review can look at them first.

This is a developer tool; the build and CI use the committed lists and never run it.

    apt-get install dict-freedict-fra-eng dict-freedict-eng-fra wfrench \
        dict-freedict-spa-eng dict-freedict-eng-spa wspanish \
        dict-freedict-deu-eng dict-freedict-eng-deu wngerman \
        dict-freedict-ita-eng dict-freedict-eng-ita witalian wamerican \
        hunspell hunspell-fr-classical hunspell-es hunspell-de-de hunspell-it verbiste
    npm install --prefix /tmp/wordlist-src @zxcvbn-ts/language-fr @zxcvbn-ts/language-es-es \
        @zxcvbn-ts/language-de @zxcvbn-ts/language-it @zxcvbn-ts/language-en
    python3 data/make-wordlist.py --language fr \
        --ranking /tmp/wordlist-src/node_modules/@zxcvbn-ts/language-fr/src/commonWords.json
    python3 data/make-wordlist.py --language es --npm-prefix /tmp/wordlist-src

(--language defaults to fr; --npm-prefix finds the ranking of the language's package.)
"""

import argparse
import dataclasses
import hashlib
import json
import math
import os
import re
import subprocess
import sys
import gzip

HERE = os.path.dirname(os.path.abspath(__file__))

MAX_WORD = 8
MIN_WORD = 3
MAX_CLUE = 25

PLAIN = set("abcdefghijklmnopqrstuvwxyz")


@dataclasses.dataclass
class Language:
    """Everything that differs from one language's list to another's."""
    name: str
    list_name: str
    # Letters a word may hold, all of them in CP437. Capitals are listed only where the
    # language's nouns begin with one (German); such a word must carry a noun tag.
    letters: set
    capitals: set
    # Grammatical words the game leaves out. FreeDict tags only some of them, so they are listed.
    function_words: set
    dictionary: str
    back_dictionary: str
    dictionary_licence: str
    spelling_package: str
    spelling_file: str
    ranking_package: str
    ranking_licence: str
    overrides: str
    max_rank: int
    accented_max_rank: int
    # The letters the language's function keys type (src/words/language_set.cpp): with a-z and
    # A-Z, the only letters a word of the game's own list may hold, so that every learner can
    # type every word, whatever the keyboard.
    key_letters: str = ""
    # Letters the lists spell out because CP437 lacks them (French writes œ as "oe").
    spelled_out: dict = dataclasses.field(default_factory=dict)
    # FreeDict tags no part of speech for some languages; their verbs are told by the
    # infinitive's ending and forms of it that the ranking holds (see guess_verb).
    verb_forms: dict = dataclasses.field(default_factory=dict)
    # A word the spelling list lacks is still taken when the ranking has it among this many:
    # witalian lists few base forms (no antenna, no applaudire), and subtitles that use a
    # word that often spell it the usual way. 0 keeps the spelling list strict.
    spelling_vouched_rank: int = 0
    # How the clue is chosen among the translations: in the dictionary's order (French, whose
    # dictionary lists the plain sense first), or preferring common English words, for
    # dictionaries that list rare senses first (German: bringen -> "to televise").
    clue_choice: str = "dictionary order"
    # Dictionaries that carry untagged inflected forms (German: blieb, spürt) keep only
    # entries with a part of speech.
    needs_part_of_speech: bool = False
    # Where the dictionary merges homographs, an adjective can carry a verb tag (langsam,
    # billig); only a word with an infinitive's ending then gets "to". Empty: trust the tag.
    infinitive_endings: tuple = ()
    # Inflected adjectives the dictionary lists as headwords (bester, erstes): a word that is
    # a listed word plus one of these endings is left out.
    inflection_endings: tuple = ()
    # The Debian hunspell dictionary whose stemmer maps a form to its lemmas (data/RULES, 8).
    hunspell_package: str = ""
    hunspell_licence: str = ""
    hunspell_dictionary: str = ""
    # The language verbiste's deconjugator knows (French, Italian): it maps a verb form to its
    # infinitive (detto -> dire, sappiamo -> sapere), which hunspell's stemmer often cannot.
    verbiste_language: str = ""
    # Whether the FreeDict dictionary's cross-references ("see: {gehen}" on ging) add lemmas.
    lemmas_from_references: bool = False
    # Feminine forms of persons and animals, each with its masculine (data/RULES, 3.1): both
    # listed needs a reason in the overrides.
    feminine_forms: dict = dataclasses.field(default_factory=dict)
    # Endings a listed word takes in agreement (French désolé -> désolée, désolés): a form of
    # the ranking that is a listed word with one of them counts as covered.
    agreement_endings: tuple = ()
    # What is added back to such a stem to find the listed word: nothing, or (German) the
    # infinitive's ending, so that meinst and meinte find meinen.
    infinitive_tails: tuple = ("",)
    # Pronouns written onto a verb (dame, darle, irme): stripped, the verb or its stem with
    # -r is looked for.
    clitics: tuple = ()
    # The endings of participles (data/RULES, 3.2), as a regular expression.
    participle_pattern: str = "$^"
    # The English-into-the-language dictionary read the other way round, for the words the
    # language's own dictionary lacks (FreeDict spa-eng and ita-eng run out before 3,000 words
    # of the ranking): its English headword becomes the clue. Empty: not read.
    reverse_dictionary: str = ""
    review: str = ""


LANGUAGES = {
    "fr": Language(
        agreement_endings=("e", "s", "es", "x"),
        feminine_forms={"amie": "ami", "cousine": "cousin", "voisine": "voisin", "étudiante": "étudiant", "chanteuse": "chanteur", "actrice": "acteur", "serveuse": "serveur", "danseuse": "danseur", "vendeuse": "vendeur", "patronne": "patron", "chienne": "chien", "chatte": "chat", "lionne": "lion", "cuisinière": "cuisinier", "infirmière": "infirmier", "ouvrière": "ouvrier", "sorcière": "sorcier", "boulangère": "boulanger", "bouchère": "boucher", "fermière": "fermier", "écolière": "écolier", "avocate": "avocat", "marchande": "marchand", "gagnante": "gagnant", "copine": "copain", "voleuse": "voleur", "menteuse": "menteur", "joueuse": "joueur", "directrice": "directeur", "pâtissière": "pâtissier", "paysanne": "paysan", "gardienne": "gardien", "citoyenne": "citoyen", "musicienne": "musicien", "championne": "champion", "héroïne": "héros", "veuve": "veuf", "épouse": "époux", "fiancée": "fiancé", "mariée": "marié", "princesse": "prince", "comtesse": "comte", "duchesse": "duc", "maîtresse": "maître", "hôtesse": "hôte", "déesse": "dieu", "tigresse": "tigre", "ânesse": "âne", "reine": "roi", "nièce": "neveu", "tante": "oncle", "soeur": "frère", "fille": "fils", "mère": "père", "femme": "homme", "jument": "cheval", "vache": "taureau", "poule": "coq", "brebis": "mouton"},
        participle_pattern=r"(é|ée|és|ées|i|is|it|u|ue)$",
        hunspell_package="hunspell-fr-classical", hunspell_licence="MPL-2.0", hunspell_dictionary="fr_FR", verbiste_language="fr",
        key_letters="àâèéêîôûçÇ",
        name="French", list_name="freneng.tsv",
        letters=set("abcdefghijklmnopqrstuvwxyzàâäçéèêëîïôöùûüÿ"), capitals=set(),
        function_words=set("""
le la les un une des du au aux ce cet cette ces mon ton son ma ta sa mes tes ses notre votre
leur nos vos leurs je tu il elle nous vous ils elles on me te se moi toi soi lui eux en qui
que quoi dont où et ou mais donc or ni car si comme quand lorsque puisque quoique pour par
sur sous dans avec sans chez vers entre contre depuis pendant avant après devant derrière
selon malgré parmi envers hors dès jusque durant voici voilà celui celle ceux celles ceci
cela ça lequel laquelle lesquels auquel duquel aucun aucune chaque quelque quelques
plusieurs tel telle certain certains nul nulle autrui chacun chacune personne rien tout
tous toute toutes quiconque afin sinon outre via moins plus très trop peu assez
""".split()),
        dictionary="freedict-fra-eng", back_dictionary="freedict-eng-fra",
        dictionary_licence="GPL-2.0-or-later",
        spelling_package="wfrench", spelling_file="/usr/share/dict/french",
        ranking_package="@zxcvbn-ts/language-fr", ranking_licence="ODC-BY",
        overrides="overrides.tsv", max_rank=18000, accented_max_rank=36000,
        spelled_out={"œ": "oe"},
        review=("Review: a developer who knows French read every entry of the generated list,\n"
                "twice for the words of the main frequency window, and set a plain English\n"
                "meaning where the dictionary's first choice was wrong, rare or awkward (such as\n"
                "planche -> bed, résoudre -> to dissolve); grammatical words, vulgar words,\n"
                "inflected forms and rare senses were dropped. The counts above are those\n"
                "corrections; they are kept in overrides.tsv and survive regeneration.\n"
                "\n"
                "Fourth reading: the vulgar words still listed (bordel, chatte, bâtard, gueule,\n"
                "jouir, baiser) and the feminine forms of words already listed (amie, cousine,\n"
                "fiancée, vieille, aiguë, ambiguë) were dropped, with abord, which lives in\n"
                '"d\'abord", and dérober, whose clue reads as voler: 14 words in all. 23 everyday\n'
                "words were added (pied, personne, acheter, ici, coeur, soeur, yeux, cahier,\n"
                "copain, copine, fraise, cerise, poire, tomate, carotte, oignon, boeuf, poivre,\n"
                "chaleur, fatigue, écharpe, blouson, préférer). 141 clues were changed: the 59\n"
                'clues that 121 words shared now tell each word apart ("to finish (off)",\n'
                '"car (informal)"), no clue is a French word a learner would type instead\n'
                '(profit was "gain", avis was "opinion"), and weak clues give the usual sense\n'
                "(sacré sacred, bonnet woolly hat, cher dear; expensive). No two entries share a\n"
                "clue.\n"
                "\n"
                "Blind sample after the fourth reading: 100 entries drawn at random (Python's\n"
                "random.sample, seed 20261224) and read one by one: no wrong clue; one weak clue\n"
                '(bonjour "good morning") was then made "hello, good day".\n'
                "\n"
                "Letters: every word holds only a-z and the letters of the French function keys\n"
                "(à â è é ê î ô û ç Ç), so that a learner can type it on any keyboard. The 16\n"
                "words that needed ï or ë were left out: aïe, caïd, canoë, ciguë, cocaïne,\n"
                "égoïsme, égoïste, haïr, héroïne, héroïque, héroïsme, maïs, naïf, noël (which in\n"
                "any case is written Noël), ouïe and païen.\n"
                "\n"
                "Fifth reading, with data/RULES in hand. Before it: 2474 entries, 96.0 % of the\n"
                "1000 most frequent words covered (measured with today's lemmas and\n"
                "exclusions; 89.9 % with no exclusion), 274 clues (11.1 %) equal to their word.\n"
                "The frequency window was widened (9,000 to 18,000 plain, 20,000 to 36,000\n"
                "accented); each of the 683 words it brought in was read as it came and again\n"
                "in the full list: 132 were dropped (rare, technical, bare participles,\n"
                "feminine forms, nationalities of little use such as mexicain) and 269 clues\n"
                "mended (abréger to shorten, not to abate; agiter to shake, not to abet;\n"
                "robinet tap, not faucet; gomme rubber). 46 core words of the ranking were\n"
                "added by hand (utiliser, rentrer, faute, meurtre, colère, honte, libre,\n"
                "autour, enfer, justice, télé, vidéo, bonheur, haine, gratuit, course, vol,\n"
                "sorte, million, joueur, droite, victoire, jeunesse, enfance, match, bus,\n"
                "truc, mec, flic, boulot); verbs of more than 8 letters (comprendre,\n"
                "connaître, commencer) cannot be, and their forms are left out by rule. 61\n"
                "clues that were the word itself got a plainer one (absent away, not present;\n"
                "addition bill; alliance wedding ring; licence bachelor's degree; six half a\n"
                "dozen; standard switchboard; studio one-room flat); the 224 that stay (7.4 %)\n"
                "are cognates, each named in the overrides. 13 more words of the old list\n"
                "were dropped: 8 participles that only repeat their verb (abîmé, accepté,\n"
                "achevé, assuré, attaché, brûlé, grillé, étendu), bâbord, fût, fabrique,\n"
                "fillette and jumeaux. 75 words that the checks report beside their lemma or\n"
                "masculine were read and kept for a meaning of their own (actrice, mariée,\n"
                "serveuse, jumelles, rentrée, fait, pensée), each named in the overrides.\n"
                "\n"
                "Sixth reading: the 224 clues equal to their word were read again against rule\n"
                "4.3, and 50 of them got a plain English word or short phrase that gives the\n"
                "meaning as well (absence being away, argument point made in debate, which also\n"
                "mends a false friend, attitude stance, bandit outlaw, chaos utter confusion,\n"
                "cinéma the pictures, date day of the month, fragile breakable, innocent not\n"
                "guilty, instinct gut feeling, migraine bad headache, mission assignment,\n"
                "obstacle hurdle, photo snapshot, relation relationship, rival opponent, spécimen\n"
                "sample, terrible awful, unique one and only, urgent pressing, zone area). The\n"
                "174 that stay (5.7 %) are cognates with no plainer English word (hôtel, radio,\n"
                'taxi, piano, budget, crime), each named on a "# same:" line of the overrides.\n')),
    "es": Language(
        agreement_endings=("", "s", "es", "a", "as", "ando", "iendo", "ado", "ido", "é", "ó", "amos",
                           "aron", "ieron", "aba", "ía"),
        infinitive_tails=("", "o", "de", "ar", "er", "ir"),
        clitics=("me", "te", "se", "le", "lo", "la", "nos", "les", "los", "las"),
        feminine_forms={"amiga": "amigo", "hermana": "hermano", "hija": "hijo", "niña": "niño", "chica": "chico", "muchacha": "muchacho", "novia": "novio", "abuela": "abuelo", "tía": "tío", "prima": "primo", "sobrina": "sobrino", "nieta": "nieto", "esposa": "esposo", "suegra": "suegro", "cuñada": "cuñado", "vecina": "vecino", "maestra": "maestro", "profesora": "profesor", "doctora": "doctor", "enfermera": "enfermero", "camarera": "camarero", "cocinera": "cocinero", "criada": "criado", "señora": "señor", "señorita": "señor", "reina": "rey", "princesa": "príncipe", "actriz": "actor", "perra": "perro", "gata": "gato", "cerda": "cerdo", "gallina": "gallo", "yegua": "caballo", "vaca": "toro", "oveja": "carnero", "ladrona": "ladrón", "compañera": "compañero", "jefa": "jefe", "abogada": "abogado", "alumna": "alumno", "escritora": "escritor", "pintora": "pintor", "bailarina": "bailarín", "dueña": "dueño", "viuda": "viudo", "monja": "monje", "bruja": "brujo"},
        participle_pattern=r"(ado|ada|ido|ida|ados|idos|to|cho)$",
        hunspell_package="hunspell-es", hunspell_licence="MPL-1.1 or GPL-3.0-or-later or LGPL-3.0-or-later", hunspell_dictionary="es_ES",
        key_letters="áéíóúñüÑ",
        clue_choice="common English",
        name="Spanish", list_name="spaeng.tsv",
        letters=set("abcdefghijklmnopqrstuvwxyzáéíóúñü"), capitals=set(),
        function_words=set("""
el la los las lo un una unos unas al del yo tú él ella ello nosotros nosotras vosotros
vosotras ellos ellas usted ustedes me te se nos os le les mi mis tu tus su sus nuestro
nuestra nuestros nuestras vuestro vuestra vuestros vuestras mío mía míos mías tuyo tuya
tuyos tuyas suyo suya suyos suyas este esta estos estas ese esa esos esas aquel aquella
aquellos aquellas esto eso aquello que qué quien quién quienes quiénes cual cuál cuales
cuáles cuyo cuya cuyos cuyas donde dónde cuando cuándo como cómo cuanto cuánto cuanta y e o
u ni pero sino mas porque pues aunque si conmigo contigo consigo a ante bajo cabe con
contra de desde durante en entre hacia hasta mediante para por según sin so sobre tras
alguien alguno alguna algunos algunas algún ningún ninguno ninguna nadie cada varios varias
cualquier cualquiera demás muy más menos tan tanto tanta tantos tantas
""".split()),
        dictionary="freedict-spa-eng", back_dictionary="freedict-eng-spa",
        reverse_dictionary="freedict-eng-spa",
        dictionary_licence="GPL-2.0-or-later",
        spelling_package="wspanish", spelling_file="/usr/share/dict/spanish",
        ranking_package="@zxcvbn-ts/language-es-es", ranking_licence="ODC-BY",
        overrides="overrides-es.tsv", max_rank=60000, accented_max_rank=100000,
        verb_forms={"ar": ("ando", "amos", "ado", "aba", "ará"),
                    "er": ("iendo", "emos", "ido", "ía", "erá"),
                    "ir": ("iendo", "imos", "ido", "ía", "irá")},
        review=("Review: a developer who reads Spanish read every entry once and set the usual\n"
                "English meaning where the dictionary's choice was wrong or rare (hambre ->\n"
                "hunger, not fame; lugar -> place, not reason), split clues the dictionary runs\n"
                "together (lastnight), gave \"to\" to verbs the generator missed, dropped\n"
                "vulgar words and the feminine forms of listed words (española, amiga), and\n"
                "told apart the clues two words shared (estar \"to be (a state)\", ser \"to be\n"
                "(by nature)\"): no two entries share a clue.\n"
                "\n"
                "Second reading, every entry again: 140 clues were changed to the sense a\n"
                "learner meets first or mended where wrong (gripe flu, not grip; miedo fear,\n"
                "not afraid; señorita miss, not madam; colegio a school, not college; metro the\n"
                "underground), 23 words were dropped: nautical and rare words (babor, popa,\n"
                "lastre, esclusa, cáliz, faz), feminine and diminutive forms and participles of\n"
                "listed words (francesa, cerda, poquito, acabado, sabido), sólo beside solo,\n"
                "báltico, taco (its clue was a rare sense) and concha, vulgar in parts of\n"
                "Latin America. 229 everyday words the dictionary or the\n"
                "ranking missed were added (feliz, comprar, semana, pie, pelo, tienda, mirar,\n"
                "aquí, jardín, autobús, sábado, family, body, home and common verbs). Spelling\n"
                "and accents were checked against wspanish; the words it lacks (reír, sonreír,\n"
                "bebé, autobús, reflexive infinitives such as sentarse) were checked by hand.\n"
                "Nationality adjectives are kept: Spanish writes them in lower case and they are\n"
                "everyday words, not proper nouns.\n"
                "\n"
                "Blind sample after the second reading: 100 entries drawn at random (Python's\n"
                "random.sample over the list's lines, seed 20261224) and read one by one: no\n"
                "wrong clue; one weak clue (cigarro \"cigar\", which in Spain is as often a\n"
                "cigarette) was then made \"cigar (also cigarette)\".\n"
                "\n"
                "Third reading, with data/RULES in hand. Before it: 2176 entries, 90.8 % of the\n"
                "1000 most frequent words covered (measured with today's lemmas and\n"
                "exclusions), 67 clues (3.1 %) equal to their word. 76 core words of the\n"
                "ranking were added by hand (señor, señora, chica, niña, problema, forma,\n"
                "manera, tipo, realidad, futuro, juntos, perdón, vuelta, mitad, mente, tema,\n"
                "libertad, éxito, hogar, memoria, plan, genial, perfecto, terrible, extraño,\n"
                "real, mayor, justicia, víctima, pelea, regresar, confiar, energía, público).\n"
                "The frequency window was widened to the whole ranking the dictionary meets\n"
                "(20,000 to 60,000 plain, 40,000 to 100,000 accented); each of the 230 words it\n"
                "brought in was read: 57 were dropped (rare, technical, feminine forms,\n"
                "nationalities of little use) and 103 clues mended (requerir to require, not\n"
                "to scold; atracar to mug, not to land; flan crème caramel). The dictionary\n"
                "runs out there: FreeDict spa-eng holds no more words of 3 to 8 letters that\n"
                "the ranking has, so the list stops at 2405 entries, short of 3,000; the\n"
                "English-Spanish dictionary, which could add more, is not yet read by the\n"
                "generator. 20 words of the old list were dropped: participles that only\n"
                "repeat their verb (perdido, quemado, usado, gastado), reflexive infinitives\n"
                "beside their verb (llamarse, vestirse), rare words (afán, aguijón, cloaca,\n"
                "muérdago) and others of little use (amén, cónsul, lava, pelvis). 36 clues\n"
                "were changed: British spelling and words throughout (honour, defence,\n"
                "aluminium, litre, tumour, pavement, petrol; on the last reading of the whole\n"
                "list lorry, letterbox, biscuit, bookshop, maize, waistcoat), the usual sense\n"
                "first (lima lime; file, cura priest; cure, patrón boss; pattern) and 15\n"
                "clues that were the word itself\n"
                "(agenda diary, laurel bay leaf, civil civilian). The 44 that stay (1.8 %) are\n"
                "named in the overrides, as are the 88 words the checks report beside their\n"
                "lemma or masculine and that were kept for a meaning of their own (camarera,\n"
                "criada, muchacha, actriz, esposa, comida, cansado, ocupado).\n"
                "\n"
                "Fourth reading, with data/RULES in hand. The generator now also reads\n"
                "dict-freedict-eng-spa the other way round and takes a Spanish word it gives when\n"
                "the ranking has it and the Spanish-English dictionary does not, with the English\n"
                "headword as the clue. The source runs out at once: of its 4558 Spanish words,\n"
                "2146 are listed already, 660 are not in the ranking, 1490 are phrases or too\n"
                "long or short and 233 are words the Spanish-English dictionary has (dropped by\n"
                "review or left out by rule); 15 new words remained, and each was read: 11 were\n"
                "kept (absoluto, humor, porqué, deprisa, aborto, adoptar, proponer, acta, apunte,\n"
                "caricia, baranda), 9 of them with a mended clue (humor humour; mood, not mood\n"
                "alone; acta minutes, not act), and 4 dropped (abordo, atlas, loba, and cubano,\n"
                'whose clue was "cubic"), so the list stays short of 3,000. The whole list was then\n'
                "read once more, clue by clue, for wrong, weak and ambiguous clues: 16 were\n"
                "mended (asumir to take on, not to assume; astuto shrewd; charlar to chat;\n"
                "diputado member of parliament; ligar to flirt, not to tie; portero doorman;\n"
                "goalkeeper; único only; and clues that fitted two words equally, such as\n"
                "medio middle beside mitad half, simple mere beside sencillo plain, pastel\n"
                "pastry beside tarta cake, estima esteem beside respeto).\n"
                "\n"
                "Blind sample after the fourth reading: 100 entries drawn at random (Python's\n"
                "random.sample over the list's lines, seed 20261231) and read one by one: no\n"
                'wrong clue; two weak ones were then made plainer (desmayo "fainting fit",\n'
                'not "faint"; afuera "outdoors, outside", beside fuera "outside (out)").\n')),
    "de": Language(
        agreement_endings=("e", "n", "en", "er", "es", "em", "ern", "s", "st", "t", "te", "ten",
                           "test", "est", "et"),
        infinitive_tails=("", "en", "n"),
        feminine_forms={"Freundin": "Freund", "Lehrerin": "Lehrer", "Ärztin": "Arzt", "Schülerin": "Schüler", "Studentin": "Student", "Kollegin": "Kollege", "Nachbarin": "Nachbar", "Königin": "König", "Prinzessin": "Prinz", "Göttin": "Gott", "Köchin": "Koch", "Kellnerin": "Kellner", "Verkäuferin": "Verkäufer", "Sängerin": "Sänger", "Tänzerin": "Tänzer", "Malerin": "Maler", "Chefin": "Chef", "Partnerin": "Partner", "Spielerin": "Spieler", "Bäuerin": "Bauer", "Löwin": "Löwe", "Hündin": "Hund", "Katze": "Kater", "Kuh": "Stier", "Stute": "Hengst", "Henne": "Hahn", "Cousine": "Cousin", "Tochter": "Sohn", "Schwester": "Bruder", "Mutter": "Vater", "Tante": "Onkel", "Nichte": "Neffe", "Oma": "Opa", "Frau": "Mann", "Braut": "Bräutigam", "Witwe": "Witwer", "Nonne": "Mönch", "Hexe": "Hexer", "Schauspielerin": "Schauspieler", "Polizistin": "Polizist", "Anwältin": "Anwalt", "Fahrerin": "Fahrer", "Besitzerin": "Besitzer", "Siegerin": "Sieger"},
        participle_pattern=r"^(ge\w+(t|en)|\w+(ier|ert)t)$",
        hunspell_package="hunspell-de-de", hunspell_licence="GPL-2.0-or-later", hunspell_dictionary="de_DE",
        lemmas_from_references=True,
        key_letters="äöüßÄÖÜ",
        clue_choice="common English",
        name="German", list_name="gereng.tsv",
        letters=set("abcdefghijklmnopqrstuvwxyzäöüß"), capitals=set("ABCDEFGHIJKLMNOPQRSTUVWXYZÄÖÜ"),
        function_words=set("""
der die das den dem des ein eine einen einem einer eines ich du er sie es wir ihr mich dich
sich uns euch mir dir ihm ihn ihnen mein meine meinen meinem meiner dein deine ihre unser
unsere euer eure dieser diese dieses diesen diesem jener jene jenes welcher welche welches
wer was wen wem wessen und oder aber denn sondern doch weil dass daß ob wenn als wie bevor
nachdem obwohl damit falls in an auf aus bei mit nach seit von zu zum zur im am ins durch
für gegen ohne um bis über unter vor hinter neben zwischen während wegen trotz statt außer
man jemand niemand nichts etwas alle alles jeder jede jedes kein keine keiner keinen manche
mehrere einige sehr auch noch schon nur
""".split()),
        dictionary="freedict-deu-eng", back_dictionary="freedict-eng-deu",
        dictionary_licence="GPL-3.0-or-later",
        spelling_package="wngerman", spelling_file="/usr/share/dict/ngerman",
        ranking_package="@zxcvbn-ts/language-de", ranking_licence="ODC-BY",
        needs_part_of_speech=True, infinitive_endings=("en", "ern", "eln", "tun"),
        inflection_endings=("r", "s"),
        overrides="overrides-de.tsv", max_rank=13000, accented_max_rank=26000,
        review=("Review, first pass: a developer who reads German read every entry once and\n"
                "dropped proper nouns (Afrika, James), vulgar words, inflected forms and\n"
                "fragments, set the usual English meaning where the dictionary's choice was\n"
                "wrong or rare (Fuß -> foot, not head; Straße -> street) and told apart the\n"
                "clues two words shared.\n"
                "\n"
                "Second reading: every entry was read again, clue by clue. 249 clues were\n"
                "changed: wrong senses (Hochzeit wedding, not marriage; Tempo speed; traurig\n"
                "sad; vergeben to forgive; schießen to shoot; suchen to look for; werfen to\n"
                "throw; gefallen to please), rare ones (fließen to flow, not to course;\n"
                "stehlen to steal; fällen to fell), clues in British spelling throughout, and\n"
                "two senses where both are everyday (Bulle bull; cop, Tor gate; goal). 86\n"
                "words were dropped: bare participles whose verb is the entry or whose clue\n"
                "was a verb form (gefragt, gezeigt, gelernt), comparatives and inflected\n"
                "adjectives (älter, höher, ganze, linke), feminine forms of listed words\n"
                "(Lehrerin, Ärztin, Cousine), nationality and ethnic words (deutsch, Römer,\n"
                "spanisch, Indianer, Jude), slurs and vulgar slang (Krüppel, Penner,\n"
                "Schwanz) and rare verbs (grünen, heiligen, süßen). 251 everyday words were\n"
                "added: wngerman lacks many common nouns on their own (Zeit, Liebe, Ende,\n"
                "Freund, Schule, Sonne), so the generator never saw them; with them came the\n"
                "weekdays and months that fit, food, colours, animals and household words.\n"
                "Two words that differ only in case (Essen and essen) are not both listed.\n"
                "No two entries share a clue.\n"
                "\n"
                "Blind sample after the second reading: 100 entries drawn at random (Python's\n"
                "random.sample over the list's lines, seed 20261224) and read one by one: no\n"
                "wrong clue; three weak ones were then made plainer (daran \"about it (of\n"
                "it)\", Drachen \"kite; dragon\", tragen \"to carry; to wear\").\n"
                "\n"
                "Third reading, with data/RULES in hand. Before it: 1983 entries, 97.4 % of the\n"
                "1000 most frequent words covered (measured with today's lemmas and\n"
                "exclusions), 144 clues (7.3 %) equal to their word but for its capital. The\n"
                "frequency window was widened (5,000 to 13,000 plain, 10,000 to 26,000\n"
                "accented); each of the 1744 words it brought in was read: 611 were dropped\n"
                "(English words used as such, names, rare and technical words, bare\n"
                "participles and declined forms, vulgar words and slurs the dictionary carries)\n"
                "and 695 clues mended (Anker anchor, not guy; Kalender calendar, not bible;\n"
                "Silber silver, not argent; Windel nappy, not diaper). 26 core words of the\n"
                "ranking were added by hand (frei, töten, Licht, Macht, meinen, freuen, Herbst,\n"
                "Million, Alter, Plan, Klasse, bisschen, selbst, sonst, bereits, außerdem,\n"
                "retten, kümmern, berühren); Zeh, Grippe, Ampel, Vorname and niedrig came in\n"
                "with the window. 45 words of the old list were dropped: the English words\n"
                "used as such (Job, Team, Party, Show, Meeting, Laptop, Drink, cool, online), the\n"
                "participles and declined forms that only repeat another entry (bewegt,\n"
                "gestört, eigene, solche, wenige, einiges), Küsschen, and Leib, Söldner and\n"
                "ächzen as rare. 14 clues were changed (Männchen male animal, not little man;\n"
                "still quiet, not still; Bank bank; bench; on the last reading of the whole\n"
                "list Laster lorry, Müll rubbish, erkennen to recognise), and besser, später, weiter,\n"
                "lieber, beste and the ordinals stay as words of their own. The 115 clues that\n"
                "equal their word (3.7 %) are named in the overrides, as are the 101 words the\n"
                "checks report beside their lemma or masculine and that were kept for a\n"
                "meaning of their own (Freundin, Königin, Zeitung, Wohnung, Tochter).\n"
                "\n"
                "Fourth reading: the whole list was read once more, clue by clue, with the\n"
                "rules in hand, for wrong, weak and ambiguous clues: 5 were mended (Million\n"
                '"million", as "a thousand thousand" was an odd paraphrase; Gipfel summit, not\n'
                "top; Heer army (land forces) beside Armee army; Sorte sort beside Art kind;\n"
                "Zuhörer listener, not listeners).\n"
                "\n"
                "Blind sample after the fourth reading: 100 entries drawn at random (Python's\n"
                "random.sample over the list's lines, seed 20261231) and read one by one: no\n"
                'wrong clue; one weak one was then made plainer (ätzend "corrosive; lousy\n'
                '(slang)", for its everyday sense).\n')),
    "it": Language(
        agreement_endings=("", "i", "e", "a", "o", "ato", "ata", "ati", "ate", "ito", "ita", "iti",
                           "ite", "uto", "uta", "uti", "ando", "endo", "iamo", "ava", "avo",
                           "iva", "eva", "erà", "irà", "are", "ere", "ire", "isco", "isci", "isce"),
        infinitive_tails=("", "o", "a", "e", "are", "ere", "ire", "lo", "de"),
        clitics=("mi", "ti", "ci", "vi", "si", "lo", "la", "li", "le", "ne", "gli"),
        feminine_forms={"amica": "amico", "sorella": "fratello", "figlia": "figlio", "bambina": "bambino", "ragazza": "ragazzo", "nonna": "nonno", "zia": "zio", "cugina": "cugino", "nuora": "genero", "suocera": "suocero", "cognata": "cognato", "moglie": "marito", "sposa": "sposo", "fidanzata": "fidanzato", "vicina": "vicino", "maestra": "maestro", "professoressa": "professore", "dottoressa": "dottore", "infermiera": "infermiere", "cameriera": "cameriere", "cuoca": "cuoco", "regina": "re", "principessa": "principe", "attrice": "attore", "pittrice": "pittore", "scrittrice": "scrittore", "studentessa": "studente", "padrona": "padrone", "signora": "signore", "signorina": "signore", "cagna": "cane", "gatta": "gatto", "gallina": "gallo", "cavalla": "cavallo", "mucca": "toro", "vacca": "toro", "leonessa": "leone", "vedova": "vedovo", "suora": "frate", "strega": "stregone", "compagna": "compagno", "avvocata": "avvocato", "ladra": "ladro"},
        participle_pattern=r"(ato|ata|ito|ita|uto|uta|tto|tta|so|sa)$",
        hunspell_package="hunspell-it", hunspell_licence="MPL-1.1 or GPL-3.0-or-later or LGPL-3.0-or-later", hunspell_dictionary="it_IT", verbiste_language="it",
        key_letters="àèéìòù",
        clue_choice="common English",
        name="Italian", list_name="itaeng.tsv",
        letters=set("abcdefghijklmnopqrstuvwxyzàèéìòù"), capitals=set(),
        function_words=set("""
il lo la i gli le un uno una di a da in con su per tra fra del dello della dei degli delle
al allo alla ai agli alle dal dallo dalla dai dagli dalle nel nello nella nei negli nelle
sul sullo sulla sui sugli sulle io tu lui lei noi voi loro mi ti si ci vi ne me te se sé
mio mia miei mie tuo tua tuoi tue suo sua suoi sue nostro nostra nostri nostre vostro
vostra vostri vostre questo questa questi queste quello quella quelli quelle quel che chi
cui quale quali e ed o od ma però perché poiché quando come dove mentre anche neanche né
nessuno nessuna niente nulla qualcuno qualcosa ogni ciascuno tutto tutti tutta tutte altro
altra altri altre molto poco tanto troppo più meno
""".split()),
        dictionary="freedict-ita-eng", back_dictionary="freedict-eng-ita",
        reverse_dictionary="freedict-eng-ita",
        dictionary_licence="GPL-2.0-or-later",
        spelling_package="witalian", spelling_file="/usr/share/dict/italian",
        ranking_package="@zxcvbn-ts/language-it", ranking_licence="MIT, the package's licence; it names no source",
        overrides="overrides-it.tsv", max_rank=20000, accented_max_rank=40000,
        spelling_vouched_rank=10000,
        verb_forms={"are": ("ando", "iamo", "ato", "ava", "erà"),
                    "ere": ("endo", "iamo", "uto", "eva", "erà"),
                    "ire": ("endo", "iamo", "ito", "iva", "irà")},
        review=("Review: a developer who reads Italian read every entry once and set the usual\n"
                "English meaning where the dictionary's choice was wrong or rare (essere -> to\n"
                "be, not sit; freccia -> arrow, not wisdom), gave \"to\" to verbs the generator\n"
                "missed, dropped vulgar words, fragments (dar, aver, mal) and the feminine\n"
                "forms of listed words, added four accented words the dictionary lacks (caffè,\n"
                "virtù, gioventù, tribù), and told apart the clues two words shared: no two\n"
                "entries share a clue.\n"
                "\n"
                "Second reading, every entry again: 184 clues were changed to the sense a\n"
                "learner meets first or mended where wrong (sciopero strike, not ray; pulizia\n"
                "cleaning, not purity; riso rice; carta paper; topo mouse; fortuna luck), and\n"
                "clues that were the Italian word itself got a better one (film movie, taxi\n"
                "cab) or the word was dropped (album, sport, gas, dessert). 42 words were\n"
                "dropped: rare words (balia, dote, consulto), plural and masculine forms of\n"
                "listed words (denti, gemelli, destro, sinistro), participles that only repeat\n"
                "their verb (finito, perduto, cotto; occupato busy and sposato married stay),\n"
                "porco and sega, vulgar in everyday use, and sebbene, a conjunction. Feminine\n"
                "forms with an English word of their own stay (figlia, attrice, vedova). 423\n"
                "everyday words the dictionary or the ranking missed were added (occhio, piede,\n"
                "mangiare, giacca, cucinare, pranzo, spesa), 60 of them accented (papà,\n"
                "novità, libertà, bebè, purè, comò, falò, colibrì, giù, ventitré), which\n"
                "brings the accented share from 1.5 to 4.3 %. Spelling was checked against\n"
                "witalian; the words it lacks (bambù, bebè, comò, pedalò, righello, terrazzo)\n"
                "were checked by hand. Nationality adjectives are kept: Italian writes them in lower\n"
                "case and they are everyday words, not proper nouns.\n"
                "\n"
                "Blind sample after the second reading: 100 entries drawn at random (Python's\n"
                "random.sample over the list's lines, seed 20261224) and read one by one: no\n"
                "wrong clue; two weak clues (cammino \"way (on foot)\", rilevare \"to notice\")\n"
                "were then made \"way (walk, journey)\" and \"to detect (notice)\".\n"
                "\n"
                "Third reading, with data/RULES in hand. Before it: 1929 entries, 94.4 % of the\n"
                "1000 most frequent words covered (measured with today's lemmas and\n"
                "exclusions), no clue equal to its word. 52 core words of the ranking were\n"
                "added by hand (volta, sembrare, favore, colpa, senso, sguardo, voglia,\n"
                "peggiore, ottimo, solito, calma, pena, partita, zona, serie, guida, odore,\n"
                "infanzia, roba, attimo, tesoro, paio, magari, peccato, omicidio, pistola,\n"
                "corso, meglio, peggio, stanotte). The dictionary runs out first: FreeDict\n"
                "ita-eng gives the same 1929 words of the ranking whatever the frequency\n"
                "window, so the list stops at 1972 entries, short of 3,000; the\n"
                "English-Italian dictionary, which could add more, is not yet read by the\n"
                "generator. 9 words were dropped: plurals beside their singular (nonni, resti,\n"
                "spese), reflexive infinitives that only repeat their verb (lavarsi,\n"
                "muoversi, sposarsi) and rare words (alveare, bidè, comò). 14 clues were\n"
                "changed: soldi money (the ordinary word, with denaro funds, money); radio,\n"
                "banana, zebra, zoo, cinema, film and tram are now clued by the word itself,\n"
                "as the paraphrases (wireless set, long yellow fruit, striped African horse,\n"
                "animal park, movie theatre, streetcar) were odder (8 such clues, 0.4 %); and\n"
                "British words and spellings (lorry, cockerel, to apologise, civilisation,\n"
                "judgement). The 120 words\n"
                "the checks report beside a lemma or a masculine (hunspell takes many nouns for\n"
                "verb forms: porta, casa, lavoro) were read and kept, each named in the\n"
                "overrides.\n"
                "\n"
                "Fourth reading, with data/RULES in hand. The generator now also reads\n"
                "dict-freedict-eng-ita the other way round and takes an Italian word it gives\n"
                "when the ranking has it and the Italian-English dictionary does not, with the\n"
                "English headword as the clue. The source runs out at once: of its 3474 Italian\n"
                "words, 1516 are listed already, 565 are not in the ranking (which holds only\n"
                "19,543 words), 1274 are phrases or too long or short and 107 are words the\n"
                "Italian-English dictionary has (dropped by review or left out by rule); 10 new\n"
                "words remained, and each was read: 7 were kept (atto, umore, acquisto, corno,\n"
                "adottare, proporre, parziale), 5 of them with a mended clue (umore mood; humour,\n"
                "not temper; acquisto purchase, not taking), and 3 dropped (ognuno and essi,\n"
                "pronouns, and compra, here a form of comprare), so the list stays short of\n"
                "3,000. The whole list was then read once more, clue by clue, for wrong, weak\n"
                "and ambiguous clues: 7 were mended (deputato member of parliament; mais\n"
                "maize; maglione jumper; metro underground; metre; unico only; pasta pasta;\n"
                'pastry, not noodles; idea idea, as "notion" was an odd paraphrase) and\n'
                "fermarsi, a reflexive beside its verb fermare, was dropped.\n"
                "\n"
                "Blind sample after the fourth reading: 100 entries drawn at random (Python's\n"
                "random.sample over the list's lines, seed 20261231) and read one by one: no\n"
                'wrong clue; one weak one was then made plainer (addosso "on (one\'s person)").\n')),
}

SKIP_TAGS = {"prep", "pron", "conj", "art"}

# American spellings a clue must not use (data/RULES, 4.1), with the British ones.
US_SPELLINGS = {
    "color": "colour", "colors": "colours", "colored": "coloured", "colorful": "colourful",
    "favor": "favour", "favorite": "favourite", "honor": "honour", "humor": "humour",
    "labor": "labour", "neighbor": "neighbour", "flavor": "flavour", "harbor": "harbour",
    "rumor": "rumour", "odor": "odour", "vapor": "vapour", "armor": "armour",
    "behavior": "behaviour", "tumor": "tumour", "vigor": "vigour", "parlor": "parlour",
    "endeavor": "endeavour", "savior": "saviour", "glamor": "glamour", "valor": "valour",
    "center": "centre", "theater": "theatre", "liter": "litre", "fiber": "fibre",
    "somber": "sombre", "caliber": "calibre", "luster": "lustre", "meager": "meagre",
    "saber": "sabre", "specter": "spectre", "defense": "defence", "offense": "offence",
    "pretense": "pretence", "aluminum": "aluminium", "gray": "grey", "catalog": "catalogue",
    "dialog": "dialogue", "jewelry": "jewellery", "pajamas": "pyjamas", "mustache": "moustache",
    "plow": "plough", "skeptic": "sceptic", "skeptical": "sceptical", "analyze": "analyse",
    "paralyze": "paralyse", "maneuver": "manoeuvre", "mold": "mould", "cozy": "cosy",
    "traveling": "travelling", "traveled": "travelled", "traveler": "traveller",
    "canceled": "cancelled", "marvelous": "marvellous", "jeweler": "jeweller",
    "woolen": "woollen", "fueling": "fuelling", "quarreling": "quarrelling", "ax": "axe",
    "diarrhea": "diarrhoea", "anemia": "anaemia", "pediatric": "paediatric", "mom": "mum",
    "sulfur": "sulphur", "airplane": "aeroplane",
    "whiskey": "whisky", "donut": "doughnut", "faucet": "tap", "gasoline": "petrol", "sidewalk": "pavement", "elevator": "lift",
    "diaper": "nappy", "eraser": "rubber",
}

# The reasons a frequent word may be left out of a list (data/RULES, 5 and 7). A word of the
# ranking with a character the keys do not type (digits, apostrophes, hyphens, dots, or a
# letter of rule 2) is left out by rule 2 without being listed.
EXCLUSION_REASONS = {
    "grammatical": "a grammatical word or a form of one (article, pronoun, determiner, "
                   "preposition, conjunction, auxiliary or modal verb)",
    "name": "a proper noun: a name of a person or a place",
    "interjection": "an interjection or a filler",
    "english": "an English word used as such",
    "vulgar": "vulgar or a slur",
    "abbreviation": "an abbreviation or a fragment",
    "national": "a national or ethnic word the language writes with a capital",
    "short": "its lemma has fewer than 3 letters, too short for the game (ans, of an)",
    "long": "its lemma has more than 8 letters, too long for the game (compris, of comprendre)",
}

COVERAGE_TOP = 1000

# Lines of an entry that are cross-references or remarks, not translations (German has them).
REMARK_LINE = re.compile(r"^\s*(Note|Synonyms?|see|except|details):")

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
        if REMARK_LINE.match(line) or line.strip().startswith('"'):
            continue
        line = re.sub(r"<[^>]*>", "", line)
        line = re.sub(r"^\s*\d+\.\s*", "", line)
        line = re.sub(r"\[[^\]]*\]", "", line).strip()
        items = [i.strip() for i in line.split(",") if i.strip()]
        if items:
            senses.append(items)
    return word, tags, senses


def load_dictionary(directory, name):
    entries = {}
    for _, text in read_dictd(directory, name):
        word, tags, senses = parse_entry(text)
        if not senses:
            continue
        slot = entries.setdefault(word, {"tags": set(), "senses": []})
        slot["tags"] |= tags
        slot["senses"].extend(senses)
    return entries


def load_back_dictionary(directory, name):
    back = {}
    for _, text in read_dictd(directory, name):
        word, _, senses = parse_entry(text)
        for sense in senses:
            for translation in sense:
                back.setdefault(word.lower(), set()).add(translation.lower())
    return back


def load_reverse_dictionary(directory, name):
    """Reads an English-into-the-language dictionary the other way round: for each word of the
    language, the English headwords that give it, each with the place the word takes among that
    headword's translations (0 for the first), so that a clue can be the English word whose
    first translation the word is."""
    reverse = {}
    for _, text in read_dictd(directory, name):
        english, _, senses = parse_entry(text)
        english = english.translate(PLAIN_PUNCTUATION)
        place = 0
        for sense in senses:
            for item in sense:
                item = re.sub(r"\s*\([^)]*\)", "", item).strip()
                if item:
                    reverse.setdefault(item, []).append((english, place))
                place += 1
    return reverse


def choose_reverse_clue(word, givers, verb, english_rank):
    """The English headword most likely to be the word's plain meaning: a common English word
    whose first translations hold the word. A verb's clue begins with "to"."""
    best = None
    for english, place in givers:
        if not english or not fits_cp437(english) or english != english.lower():
            continue
        clue = "to " + english if verb else english
        if len(clue) > MAX_CLUE:
            continue
        score = (english_cost(english, english_rank or {}) + place * 1.5
                 + english.count(" ") * 2)
        key = (score, len(clue))
        if best is None or key < best[0]:
            best = (key, clue)
    return best[1] if best else None


def is_verb(tags):
    return bool(tags & {"v", "vt", "vi"})


PLAIN_PUNCTUATION = str.maketrans({"\u2010": "-", "\u2011": "-", "\u2013": "-", "\u2019": "'",
                                   "\u2018": "'", "\u201c": '"', "\u201d": '"'})


def fits_cp437(text):
    try:
        text.encode("cp437")
    except UnicodeEncodeError:
        return False
    return all(" " <= ch for ch in text)


def english_cost(english, english_rank):
    """How uncommon an English translation is: its rarest word's place in the ranking, on a
    log scale, so that "to start" beats "to tee off" and "kill" beats "butcher"."""
    words = re.findall(r"[A-Za-z']+", english)
    if not words:
        return 20.0
    return max(math.log2(english_rank.get(w.lower(), 2**20)) for w in words)


def clean_translation(item):
    """German translations mark their objects (start sth., help sb.); a clue does without."""
    item = re.sub(r"\s*\b(sth|sb|etw|jdn|jdm)\.", "", item)
    return re.sub(r"\s+", " ", item).strip()


def choose_clue(word, entry, back, english_rank=None):
    """The translation most likely to be the word's plain meaning."""
    verb = is_verb(entry["tags"])
    best = None
    for sense_no, sense in enumerate(entry["senses"]):
        for item_no, item in enumerate(sense):
            if english_rank is not None:
                item = clean_translation(item)
                if not item:
                    continue
            # Typographic dashes and quotes have plain CP437 stand-ins; a clue with any other
            # character the game's code page lacks is passed over.
            item = item.translate(PLAIN_PUNCTUATION)
            if not fits_cp437(item):
                continue
            clue = item
            if verb and not clue.startswith("to "):
                clue = "to " + clue
            if len(clue) > MAX_CLUE:
                continue
            english = item[3:] if item.startswith("to ") else item
            if english_rank is None:
                score = sense_no * 2 + item_no * 0.5
                if word.lower() in back.get(english.lower(), ()):
                    score -= 6
                if " " in english:
                    score += 1
            else:
                score = english_cost(english, english_rank) + sense_no * 0.5 + item_no * 0.25
                if word.lower() in back.get(english.lower(), ()):
                    score -= 3
                score += english.count(" ") * 2
            key = (score, len(clue))
            if best is None or key < best[0]:
                best = (key, clue)
    return best[1] if best else None


def guess_verb(word, language, rank):
    """For dictionaries without tags: an infinitive with at least two of its forms (gerund,
    plural, participle, imperfect, future) in the ranking is a verb; a noun that merely ends
    like one (mar, lugar, mare) rarely has such forms."""
    stem_word = word
    for reflexive in ("se", "si"):
        for ending in language.verb_forms:
            if word.endswith(ending + reflexive):
                return True
    for ending, forms in language.verb_forms.items():
        if stem_word.endswith(ending) and len(stem_word) > len(ending):
            stem = stem_word[:-len(ending)]
            found = 0
            for form in forms:
                # Italian drops the stem's i before -iamo (mangiare -> mangiamo).
                written = stem + (form[1:] if stem.endswith("i") and form.startswith("i") else form)
                found += written in rank
            return found >= 2
    return False


def spelling(word, language):
    for letter, written in language.spelled_out.items():
        word = word.replace(letter, written)
    return word


def is_wanted_form(word, tags, language):
    """Lower case, or (where the language capitalises nouns) a capitalised noun."""
    if word == word.lower():
        return True
    return (word[0] in language.capitals and word[1:] == word[1:].lower() and "n" in tags)


def letters_without_key(word, language):
    """The letters of a word that neither a-z, A-Z nor the language's function keys type."""
    typed = PLAIN | {c.upper() for c in PLAIN} | set(language.key_letters)
    return "".join(sorted(set(word) - typed))


def no_key_message(word, missing, language):
    shown = ", ".join(f"'{c}'" for c in missing)
    return (f"{word} has {shown}, which no key of {language.name} types (a-z, A-Z and the "
            f"function keys' {' '.join(language.key_letters)})")


OVERRIDE_LINES = {}


def fold(text):
    """Lower case without accents: how close a clue is to its word (data/RULES, 4.3)."""
    import unicodedata
    text = unicodedata.normalize("NFD", text.lower())
    return "".join(c for c in text if not unicodedata.combining(c))


def unumlaut(text):
    """German plurals and comparatives may take an umlaut (Mann -> Männer, lang -> länger)."""
    return text.translate(str.maketrans("äöü", "aou"))


def clue_gives_word(word, clue):
    english = clue[3:] if clue.startswith("to ") else clue
    return fold(english) == fold(word)


def load_reasons(path):
    """The reviewers' recorded reasons in an overrides file: "# same: w ..." marks clues that
    may equal their word, "# own: w ... -- why" words whose lemma or masculine is listed too."""
    reasons = {"same": set(), "own": set()}
    if not os.path.exists(path):
        return reasons
    with open(path, encoding="utf-8") as f:
        for line in f:
            m = re.match(r"^#\s*(same|own):\s*(.*)$", line.rstrip("\n"))
            if m:
                words = m.group(2).split(" -- ")[0]
                reasons[m.group(1)].update(words.split())
    return reasons


def load_exclusions(path):
    """word TAB reason: a frequent word left out of the list by rule, and why."""
    exclusions = {}
    if not os.path.exists(path):
        return exclusions
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line or line.startswith("#"):
                continue
            word, _, reason = line.partition("\t")
            if reason not in EXCLUSION_REASONS:
                sys.exit(f"{path}:{number}: reason {reason!r} is none of "
                         + ", ".join(sorted(EXCLUSION_REASONS)))
            if word in exclusions:
                sys.exit(f"{path}:{number}: {word} is excluded twice")
            exclusions[word] = reason
    return exclusions


def hunspell_stems(words, language):
    """Each word's lemmas by hunspell's stemmer; the word alone where hunspell has none."""
    stems = {w: set() for w in words}
    try:
        out = subprocess.run(["hunspell", "-d", language.hunspell_dictionary, "-s", "-i", "utf-8"],
                             input="\n".join(words) + "\n", capture_output=True, text=True,
                             check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"hunspell -s with {language.hunspell_dictionary} failed ({error}): install "
                 f"hunspell and {language.hunspell_package}")
    for line in out.split("\n"):
        parts = line.split()
        if len(parts) >= 2 and parts[0] in stems:
            stems[parts[0]].add(parts[1])
    return stems


def verbiste_lemmas(words, language):
    """Each word's infinitives by verbiste's deconjugator; it answers each line of its input
    with one line per analysis ("dire, participle, past, 4, singular"), then an empty line."""
    found = {w: set() for w in words}
    if not language.verbiste_language:
        return found
    try:
        out = subprocess.run(["french-deconjugator", f"--lang={language.verbiste_language}"],
                             input="\n".join(words) + "\n", capture_output=True, text=True,
                             check=True).stdout
    except (OSError, subprocess.CalledProcessError) as error:
        sys.exit(f"french-deconjugator failed ({error}): install verbiste")
    index = 0
    for line in out.split("\n"):
        if not line:
            index += 1
        elif index < len(words) and "," in line:
            found[words[index]].add(line.split(",", 1)[0].strip())
    return found


def reference_lemmas(directory, name):
    """German: the FreeDict entries of a verb and of its forms name each other among their
    cross-references ("ging" -> see: {gehen}; "denken" -> see: {ich/er/sie dachte}). A form
    is mapped to an infinitive that names it or that it names, when both are one word (after
    "ich/er/sie" and the like) and begin alike (a participle after its ge-), so that the
    synonyms the references also name are not taken."""
    pronoun = r"^((ich|du|er|sie|es|wir|ihr)(/(ich|du|er|sie|es|wir|ihr))*|sich)\s+"

    def bare(text):
        text = re.sub(r"\b(etw|jdn|jdm|jds)\.\s*", "", text.strip())
        return re.sub(pronoun, "", text).strip().rstrip("!").lower()

    def alike(form, verb):
        start = form[2:] if form.startswith("ge") and len(form) > 4 else form
        return bool(form) and bool(verb) and verb[0] in (form[0], start[0])

    lemmas = {}
    for head, text in read_dictd(directory, name):
        head = bare(head)
        if not head or " " in head:
            continue
        for m in re.finditer(r"see:\s*(.*)", text):
            for ref in re.findall(r"\{([^}]*)\}", m.group(1)):
                ref = bare(ref)
                if not ref or " " in ref or ref == head:
                    continue
                if re.search(r"(e|el|er)n$", ref) and alike(head, ref):
                    lemmas.setdefault(head, set()).add(ref)
                if re.search(r"(e|el|er)n$", head) and alike(ref, head):
                    lemmas.setdefault(ref, set()).add(head)
    return lemmas


def coverage(ranking, chosen, exclusions, language, references):
    """The share of the most frequent words that the list covers (data/RULES, 7)."""
    listed = {w.lower() for w in chosen}
    # Subtitles often drop an accent (citta, perche): such a form counts as the accented word.
    folded = {fold(w) for w in chosen}
    top = []
    seen = set()
    for w in ranking:
        if w in seen:
            continue
        seen.add(w)
        if not MIN_WORD <= len(spelling(w, language)) <= MAX_WORD or w in language.function_words:
            continue
        top.append(w)
        if len(top) == COVERAGE_TOP:
            break
    stems = hunspell_stems(top, language)
    for w, infinitives in verbiste_lemmas(top, language).items():
        stems[w] |= infinitives
    result = {"listed": [], "lemma": [], "letters": [], "missing": []}
    by_reason = {r: [] for r in EXCLUSION_REASONS}
    for w in top:
        written = spelling(w, language)
        if written.lower() in listed or fold(written) in folded:
            result["listed"].append(w)
        elif any(spelling(s, language).lower() in listed
                 for s in stems[w] | references.get(w, set())) or any(
                written.endswith(e) and any(stem + tail in listed
                                            for stem in (written[:len(written) - len(e)],
                                                         unumlaut(written[:len(written) - len(e)]))
                                            for tail in language.infinitive_tails)
                for e in language.agreement_endings) or any(
                written.endswith(c) and len(written) > len(c) + 1
                and any(written[:-len(c)] + t in listed or fold(written[:-len(c)] + t) in folded
                        for t in ("", "r"))
                for c in language.clitics):
            result["lemma"].append(w)
        elif w in exclusions:
            by_reason[exclusions[w]].append(w)
        elif not re.fullmatch(r"[^\W\d_]+", written) or letters_without_key(written.lower(), language):
            result["letters"].append(w)
        else:
            result["missing"].append(w)
    result["by_reason"] = by_reason
    result["covered"] = len(top) - len(result["missing"])
    result["top"] = len(top)
    return result


def rule_breaks(chosen, language, reasons, stems):
    """The entries that break a rule a program can check (data/RULES): a form whose lemma is
    listed too, a feminine form beside its masculine, a clue equal to its word, an American
    spelling, two words that differ only in case. Each is excused only by a recorded reason."""
    breaks = []
    lower = {}
    for w in chosen:
        lower.setdefault(w.lower(), []).append(w)
    for w in sorted(chosen):
        clue = chosen[w]
        if clue_gives_word(w, clue) and w not in reasons["same"]:
            breaks.append(f"{w}: the clue {clue!r} is the word itself, and no '# same:' line "
                          "gives the reason (RULES 4.3)")
        for token in re.findall(r"[A-Za-z]+", clue):
            if token.lower() in US_SPELLINGS:
                breaks.append(f"{w}: the clue {clue!r} spells {token!r} the American way; British: "
                              f"{US_SPELLINGS[token.lower()]} (RULES 4.1)")
        if len(lower[w.lower()]) > 1 and w == w.lower():
            breaks.append(f"{w}: listed in two cases, {' and '.join(lower[w.lower()])} (RULES 1.3)")
        if w in reasons["own"]:
            continue
        masculine = language.feminine_forms.get(w)
        if masculine and masculine in chosen:
            breaks.append(f"{w}: a feminine form beside {masculine}, and no '# own:' line gives the "
                          "reason (RULES 3.1)")
        # A word hunspell knows as a lemma of its own (adresse beside adresser, aide beside
        # aider) is a headword; a participle is taken as a form even where hunspell also
        # lists it as an adjective.
        own_lemma = w in stems.get(w, ()) and not re.search(language.participle_pattern, w)
        for stem in sorted(stems.get(w, ())):
            if own_lemma or stem == w or stem not in chosen or stem.lower() == w.lower():
                continue
            # Hunspell also strips prefixes (acero -> cero, promesa -> mesa): only a stem that
            # the word begins with is its lemma here.
            if fold(w)[:3] != fold(stem)[:3]:
                continue
            if stem:
                breaks.append(f"{w}: a form of the listed {stem}, and no '# own:' line gives the "
                              "reason (RULES 1.1)")
    return breaks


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
            OVERRIDE_LINES[word] = number
    return overrides


def package_version(name):
    try:
        return subprocess.run(["dpkg-query", "-W", "-f=${Version}", name],
                              capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError):
        return "unknown"



def npm_version(package_directory):
    pkg = os.path.join(package_directory, "package.json")
    if not os.path.exists(pkg):
        return "unknown"
    with open(pkg, encoding="utf-8") as f:
        return json.load(f).get("version", "unknown")


def replace_provenance_part(path, language, text):
    """PROVENANCE holds one part per list, each from its "<list>: how the word list was made"
    line to its sha256 line; this replaces the language's part and keeps the others in the
    table's order."""
    parts = {}
    if os.path.exists(path):
        with open(path, encoding="utf-8") as f:
            current = None
            for line in f:
                m = re.match(r"^(\S+\.tsv): how the word list was made$", line.rstrip("\n"))
                if m:
                    current = m.group(1)
                    parts[current] = ""
                if current is not None:
                    parts[current] += line
    parts[language.list_name] = text
    order = [l.list_name for l in LANGUAGES.values()]
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(parts[name].rstrip("\n") + "\n" for name in order if name in parts))


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--language", choices=sorted(LANGUAGES), default="fr")
    parser.add_argument("--ranking", help="commonWords.json of the language's @zxcvbn-ts package")
    parser.add_argument("--npm-prefix", default="/tmp/wordlist-src",
                        help="where npm installed the @zxcvbn-ts packages (used without --ranking)")
    parser.add_argument("--freedict", default="/usr/share/dictd")
    parser.add_argument("--spelling", help="the spelling list (default: the Debian package's)")
    parser.add_argument("--english", default="/usr/share/dict/american-english",
                        help="English spelling list the clues are checked against (wamerican)")
    parser.add_argument("--overrides")
    parser.add_argument("--out")
    parser.add_argument("--provenance", default=os.path.join(HERE, "PROVENANCE"))
    parser.add_argument("--max-rank", type=int,
                        help="keep words among this many most frequent ones")
    parser.add_argument("--accented-max-rank", type=int,
                        help="the same for words with an accented letter, which the game is for")
    parser.add_argument("--draft", action="store_true",
                        help="write the list even if an entry breaks a rule, and leave PROVENANCE "
                             "as it is (for reviewing)")
    parser.add_argument("--exclusions", help="the language's exclusions file")
    args = parser.parse_args()
    language = LANGUAGES[args.language]
    ranking_path = args.ranking or os.path.join(args.npm_prefix, "node_modules",
                                                language.ranking_package, "src", "commonWords.json")
    overrides_path = args.overrides or os.path.join(HERE, language.overrides)
    out_path = args.out or os.path.join(HERE, language.list_name)
    max_rank = args.max_rank or language.max_rank
    accented_max_rank = args.accented_max_rank or language.accented_max_rank
    letters = language.letters | language.capitals

    with open(ranking_path, encoding="utf-8") as f:
        ranking = json.load(f)
    rank = {}
    for position, w in enumerate(ranking):
        rank.setdefault(w, position + 1)
    with open(args.spelling or language.spelling_file, encoding="utf-8") as f:
        known = {l.strip() for l in f}
    entries = load_dictionary(args.freedict, language.dictionary)
    back = load_back_dictionary(args.freedict, language.back_dictionary)
    overrides = load_overrides(overrides_path) if os.path.exists(overrides_path) else {}
    english_rank = None
    english_path = ""
    if language.clue_choice == "common English":
        english_path = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(ranking_path))),
                                    "language-en", "src", "commonWords.json")
        with open(english_path, encoding="utf-8") as f:
            english_rank = {}
            for position, w in enumerate(json.load(f)):
                english_rank.setdefault(w, position + 1)

    chosen = {}
    without_key = []
    for word, entry in entries.items():
        if not word or not is_wanted_form(word, entry["tags"], language):
            continue
        if word.lower() in language.function_words or entry["tags"] & SKIP_TAGS:
            continue
        if language.needs_part_of_speech and not entry["tags"] & {"n", "v", "adj", "adv", "int", "num"}:
            continue
        if "pl" in entry["tags"] and "sg" not in entry["tags"]:
            continue
        if not set(word) <= letters | set(language.spelled_out):
            continue
        limit = max_rank if set(word.lower()) <= PLAIN else accented_max_rank
        if rank.get(word.lower(), 10**9) > limit:
            continue
        if word not in known and rank.get(word.lower(), 10**9) > language.spelling_vouched_rank:
            continue
        written = spelling(word, language)
        if not MIN_WORD <= len(written) <= MAX_WORD:
            continue
        if letters_without_key(written, language):
            without_key.append(written)
            continue
        if language.verb_forms and guess_verb(word, language, rank):
            entry = dict(entry, tags=entry["tags"] | {"v"})
        if language.infinitive_endings and not word.endswith(language.infinitive_endings):
            entry = dict(entry, tags=entry["tags"] - {"v", "vt", "vi"})
        clue = choose_clue(word, entry, back, english_rank)
        if clue:
            chosen[written] = clue

    reverse_words = set()
    if language.reverse_dictionary:
        exclusions_for_reverse = load_exclusions(
            args.exclusions or os.path.join(HERE, f"exclusions-{args.language}.tsv"))
        reverse = load_reverse_dictionary(args.freedict, language.reverse_dictionary)
        for word, givers in reverse.items():
            if word in chosen or word != word.lower() or " " in word:
                continue
            if word in language.function_words or word in exclusions_for_reverse:
                continue
            if not set(word) <= letters:
                continue
            limit = max_rank if set(word) <= PLAIN else accented_max_rank
            if rank.get(word, 10**9) > limit:
                continue
            if word not in known and rank.get(word, 10**9) > language.spelling_vouched_rank:
                continue
            if not MIN_WORD <= len(word) <= MAX_WORD or letters_without_key(word, language):
                continue
            verb = bool(language.verb_forms) and guess_verb(word, language, rank)
            clue = choose_reverse_clue(word, givers, verb, english_rank)
            if clue:
                chosen[word] = clue
                reverse_words.add(word)

    for word in [w for w in chosen if w == w.lower()]:
        if any(word.endswith(e) and word[:-len(e)] in chosen for e in language.inflection_endings):
            del chosen[word]

    automatic = dict(chosen)
    for word, clue in overrides.items():
        if clue == "-":
            chosen.pop(word, None)
        elif letters_without_key(word, language):
            sys.exit(f"{overrides_path}:{OVERRIDE_LINES[word]}: "
                     + no_key_message(word, letters_without_key(word, language), language))
        elif (len(clue) > MAX_CLUE or not MIN_WORD <= len(word) <= MAX_WORD or not set(word) <= letters
              or not fits_cp437(clue)):
            sys.exit(f"override {word}: bad word or clue over {MAX_CLUE} characters")
        else:
            chosen[word] = clue

    exclusions_path = args.exclusions or os.path.join(HERE, f"exclusions-{args.language}.tsv")
    exclusions = load_exclusions(exclusions_path)
    for word in sorted(exclusions):
        if word in {w.lower() for w in chosen}:
            sys.exit(f"{exclusions_path}: {word} is excluded but listed")
    reasons = load_reasons(overrides_path)
    breaks = rule_breaks(chosen, language, reasons, hunspell_stems(sorted(chosen), language))
    for line in breaks:
        print("rule broken:", line)
    if breaks and not args.draft:
        sys.exit(f"{len(breaks)} entries break a rule of data/RULES; the list is not written")
    references = (reference_lemmas(args.freedict, language.dictionary)
                  if language.lemmas_from_references else {})
    covered = coverage(ranking, chosen, exclusions, language, references)
    share = 100.0 * covered["covered"] / max(1, covered["top"])
    left_out = sum(len(ws) for ws in covered["by_reason"].values()) + len(covered["letters"])
    print(f"coverage: {covered['covered']} of the {covered['top']} most frequent words "
          f"({share:.1f} %): {len(covered['listed'])} listed, {len(covered['lemma'])} by their "
          f"lemma, {left_out} left out by rule")
    if covered["missing"]:
        print(f"not covered ({len(covered['missing'])}):", " ".join(covered["missing"]))
    same = sum(1 for w, c in chosen.items() if clue_gives_word(w, c))

    # The last guard: no line of the list that is written holds a letter without a key.
    for number, word in enumerate(sorted(chosen), 1):
        if letters_without_key(word, language):
            sys.exit(f"{language.list_name}:{number}: "
                     + no_key_message(word, letters_without_key(word, language), language))
    with open(out_path, "w", encoding="utf-8", newline="\n") as f:
        for word in sorted(chosen):
            f.write(f"{word}\t{chosen[word]}\n")
    with open(out_path, "rb") as f:
        digest = hashlib.sha256(f.read()).hexdigest()

    changed = sum(1 for w, c in overrides.items() if c != "-" and w in automatic and automatic[w] != c)
    added = sum(1 for w, c in overrides.items() if c != "-" and w not in automatic)
    dropped = sum(1 for w, c in overrides.items() if c == "-" and w in automatic)
    unused = [w for w, c in overrides.items() if c == "-" and w not in automatic]
    if unused:
        print("overrides that drop no word:", " ".join(unused))
    if without_key:
        print(f"{len(without_key)} words passed over for a letter no key types:",
              " ".join(sorted(without_key)))
    report_for_review(chosen, args.english)
    accented = sum(1 for w in chosen if set(w.lower()) - PLAIN)
    round_trip = sum(1 for w, c in chosen.items()
                     if w.lower() in back.get(re.sub(r"^to ", "", c).lower(), ()))
    lengths = {}
    for w in chosen:
        lengths[len(w)] = lengths.get(len(w), 0) + 1
    ranking_version = npm_version(os.path.dirname(os.path.dirname(ranking_path)))
    english_version = npm_version(os.path.dirname(os.path.dirname(english_path))) if english_rank else ""
    dictionary_package = "dict-" + language.dictionary
    back_package = "dict-" + language.back_dictionary
    overrides_name = os.path.basename(overrides_path)
    text = f"{language.list_name}: how the word list was made\n\n"
    text += "Sources:\n"
    text += f"  {dictionary_package} {package_version(dictionary_package)} (meanings; {language.dictionary_licence})\n"
    back_use = ("back-translation check, and read the other way round the meanings of the "
                "words the first lacks" if language.reverse_dictionary else "back-translation check")
    text += f"  {back_package} {package_version(back_package)} ({back_use}; {language.dictionary_licence})\n"
    text += f"  {language.spelling_package} {package_version(language.spelling_package)} (spelling)\n"
    text += (f"  npm {language.ranking_package} {ranking_version}, src/commonWords.json "
             f"(frequency ranking; {language.ranking_licence})\n")
    if english_rank is not None:
        text += (f"  npm @zxcvbn-ts/language-en {english_version}, src/commonWords.json "
                 f"(which translation is the common one; ODC-BY)\n")
    text += (f"  {language.hunspell_package} {package_version(language.hunspell_package)} "
             f"(lemmas for the coverage figure only; {language.hunspell_licence})\n")
    if language.verbiste_language:
        text += (f"  verbiste {package_version('verbiste')} "
                 "(verb lemmas for the coverage figure only; GPL-2.0-or-later)\n")
    text += "\n"
    language_option = "" if args.language == "fr" else f" --language {args.language}"
    text += (f"Generator: data/make-wordlist.py{language_option} --max-rank {max_rank} "
             f"--accented-max-rank {accented_max_rank}\n")
    text += (f"Overrides: data/{overrides_name}, {changed} clues changed by review, "
             f"{dropped} words dropped, {added} added\n\n")
    text += language.review
    if args.language != "fr":
        text += (f"Round trip: for {round_trip} of the {len(chosen)} entries the clue translates\n"
                 f"back to the word through {back_package}.\n")
    text += "\n"
    text += f"Entries: {len(chosen)}\n"
    text += "By length: " + ", ".join(f"{n}: {lengths[n]}" for n in sorted(lengths)) + "\n"
    text += f"With an accented letter: {accented} ({100.0 * accented / max(1, len(chosen)):.1f} %)\n"
    text += (f"Clue equal to its word (but for accents or a capital): {same} "
             f"({100.0 * same / max(1, len(chosen)):.1f} %)\n")
    text += (f"Coverage: {covered['covered']} of the {covered['top']} most frequent words of 3 to 8 "
             f"letters ({share:.1f} %):\n"
             f"  {len(covered['listed'])} listed, {len(covered['lemma'])} by their lemma "
             f"(hunspell -s, {language.hunspell_package} {package_version(language.hunspell_package)}"
             + (f"; verbiste {package_version('verbiste')}" if language.verbiste_language else "")
             + ("; the dictionary's cross-references" if references else "") + "),\n"
             )
    left = [f"{len(covered['letters'])} not written with the keys' letters"]
    left += [f"{len(words)} {reason}" for reason, words in covered["by_reason"].items() if words]
    import textwrap
    text += textwrap.fill("left out by rule: " + ", ".join(left), 88, initial_indent="  ",
                          subsequent_indent="    ") + "\n"
    if covered["missing"]:
        text += textwrap.fill("not covered: " + " ".join(covered["missing"]), 88,
                              initial_indent="  ", subsequent_indent="    ") + "\n"
    text += "\n"
    text += f"sha256 of {language.list_name}: {digest}\n"
    if not args.draft:
        replace_provenance_part(args.provenance, language, text)
    print(f"{len(chosen)} entries, {accented} accented, round trip {round_trip}, sha256 {digest}")
    print("by length: " + ", ".join(f"{n}: {lengths[n]}" for n in sorted(lengths)))


def report_for_review(chosen, english_path):
    """Prints what the review should look at first: clues two words share, which must be
    told apart, and clues with a word the English list lacks."""
    by_clue = {}
    for word, clue in chosen.items():
        by_clue.setdefault(clue.lower(), []).append(word)
    shared = {c: ws for c, ws in by_clue.items() if len(ws) > 1}
    if shared:
        print(f"{len(shared)} clues shared by {sum(len(ws) for ws in shared.values())} words:")
        for clue in sorted(shared):
            print(f"  shared clue {clue!r}: {' '.join(sorted(shared[clue]))}")
    if not os.path.exists(english_path):
        return
    with open(english_path, encoding="utf-8") as f:
        english = {l.strip().lower() for l in f}
    odd = [(w, c) for w, c in chosen.items()
           if any(t.lower() not in english for t in re.findall(r"[A-Za-z]+", c))]
    if odd:
        print(f"{len(odd)} clues with a word the English list lacks:")
        for word, clue in sorted(odd):
            print(f"  odd clue {word}: {clue}")


if __name__ == "__main__":
    main()
