// The page's live region as a screen reader reads it: after each step of a scripted word, in
// two languages, the sentences the game said, and the words in them marked with the language.
import assert from "node:assert/strict";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import { launch, onPlayPage, readWordFile, serveSite, typeCharacter, waitForScreen,
  wordOnScreen } from "./site.mjs";

const builtDir = process.env.KW_WEB_SITE;
const wordScore = (rows) => rows[3].slice(20, 25).trim();
const gameScore = (rows) => rows[3].slice(32, 37).trim();

// The sentences said since the test last listened, once there are at least `count`: each as
// its text and the [language, text] of every part marked with a language.
async function heard(page, count, what) {
  try {
    const said = await page.waitForFunction((count) => {
      const fresh = [...document.querySelectorAll("#spoken > p:not([data-heard])")];
      if (fresh.length < count) return null;
      return fresh.map((p) => {
        p.dataset.heard = "1";
        return { text: p.textContent, words: [...p.querySelectorAll("[lang]")].map((e) => [e.lang, e.textContent]) };
      });
    }, count, { timeout: 15000, polling: 20 });
    return said.jsonValue();
  } catch (error) {
    const region = await page.$eval("#spoken", (r) => r.innerHTML);
    throw new Error(`the live region never said ${what}; it holds: ${region}`);
  }
}

// A key typed while the game still answers the last one (its tone, an illegal entry's notice)
// is thrown away, as on the console: the next key waits until the page has been still.
function settled(page, quietMs = 150) {
  return page.waitForFunction((quietMs) => {
    const now = performance.now();
    return now - window.kwTest.lastRowChange > quietMs &&
      window.kwTest.notes.every((n) => now / 1000 >= n.startSeconds + n.durationSeconds);
  }, quietMs, { polling: 20 });
}

// A key of the word's own case, after its first letter: none of them is folded to a capital.
const small = (c) => /\p{Ll}/u.test(c);

// The word on the play page, with a letter of the row that the word lacks and one of the word
// that is not its second, when it has both; the page is loaded again until it shows such a word.
async function suitableWord(page, url, records) {
  for (let attempt = 0; attempt < 20; ++attempt) {
    await page.goto(`${url}&seed=${1000 + attempt}`);
    await page.focus("#screen");
    const shown = wordOnScreen(await waitForScreen(page, onPlayPage, "the play page"), records);
    const w = [...shown.word];
    if (!w.every((c) => /\p{L}/u.test(c)) || !w.slice(1).every(small)) continue;
    const miss = [...shown.hidden].find((c) => small(c) && !shown.word.toLowerCase().includes(c));
    const outOfTurn = w.slice(2).find((c) => c !== w[1]);
    if (miss && outOfTurn) return { ...shown, letters: w, miss, outOfTurn };
  }
  throw new Error("no word with a miss and a letter out of turn in 20 draws");
}

describe("the live region", () => {
  let browser;
  let site;
  before(async () => {
    browser = await launch();
    site = await serveSite(builtDir);
  });
  after(async () => {
    await browser?.close();
    site?.close();
  });

  for (const [language, wordFile] of [["fr", "freneng.F2"], ["de", "gereng.G2"]]) {
    test(`says each step of a word in ${language}, with the game's words in ${language}`, async () => {
      const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
      const errors = [];
      page.on("pageerror", (error) => errors.push(String(error)));
      try {
        const records = readWordFile(path.join(builtDir, wordFile));
        const word = await suitableWord(page, `${site.url}?test&language=${language}`, records);
        const n = word.letters.length;
        const inGame = (...texts) => texts.map((t) => [language, t]);
        const region = await page.$eval("#spoken", (r) => ({
          live: r.getAttribute("aria-live"), width: r.getBoundingClientRect().width,
        }));
        assert.deepEqual(region, { live: "polite", width: 1 });
        assert.deepEqual(await heard(page, 1, "the new word"),
                         [{ text: `New word: ${n} letters. Clue: ${word.clue}.`, words: [] }]);

        await typeCharacter(page, word.letters[0]);
        assert.deepEqual(await heard(page, 1, "the first letter"), [{
          text: `Correct: ${word.letters[0]}. 1 of ${n} letters.`, words: inGame(word.letters[0]) }]);

        // Each miss says the WORD% the screen shows.
        let rows;
        for (const [key, verdict] of [[word.miss, "Miss"], [word.outOfTurn, "Out of turn"]]) {
          await settled(page);
          const before = wordScore(await waitForScreen(page, () => true, ""));
          await typeCharacter(page, key);
          const said = await heard(page, 1, `${verdict} ${key}`);
          rows = await waitForScreen(page, (r) => wordScore(r) !== before, `the WORD% after ${key}`);
          assert.deepEqual(said, [{ text: `${verdict}: ${key}. WORD% ${wordScore(rows)}.`, words: inGame(key) }]);
        }
        const solvedScore = wordScore(rows);
        await settled(page);
        await typeCharacter(page, "7");
        assert.deepEqual(await heard(page, 1, "the illegal entry"),
                         [{ text: "Illegal entry: 7.", words: inGame("7") }]);
        await settled(page, 1100);

        await page.keyboard.press("PageUp");
        assert.deepEqual(await heard(page, 1, "the first help page"),
                         [{ text: "Help, page 1 of 2. PgUp for more.", words: [] }]);
        await page.keyboard.press("PageUp");
        assert.deepEqual(await heard(page, 1, "the second help page"),
                         [{ text: "Help, page 2 of 2. PgUp to go back to the word.", words: [] }]);
        await page.keyboard.press("PageUp");
        await waitForScreen(page, onPlayPage, "the play page after the help");
        // The special page names the letters of the page's own buttons, F1 on.
        await page.keyboard.press("PageDown");
        const letters = await page.$$eval("#letters button", (b) => b.map((e) => e.textContent));
        assert.deepEqual(await heard(page, 1, "the special page"), [{
          text: `Special characters: ${letters.map((l, i) => `F${i + 1} ${l}`).join(", ")}. PgDn to return.`,
          words: inGame(...letters) }]);
        await page.keyboard.press("PageDown");
        await waitForScreen(page, onPlayPage, "the play page after the special page");

        for (let i = 1; i < n - 1; ++i) {
          await typeCharacter(page, word.letters[i]);
          assert.deepEqual(await heard(page, 1, `letter ${i + 1}`), [{
            text: `Correct: ${word.letters[i]}. ${i + 1} of ${n} letters.`, words: inGame(word.letters[i]) }]);
        }
        await typeCharacter(page, word.letters[n - 1]);
        assert.deepEqual(await heard(page, 2, "the last letter and the solved word"), [
          { text: `Correct: ${word.letters[n - 1]}. ${n} of ${n} letters.`, words: inGame(word.letters[n - 1]) },
          { text: `Solved: ${word.word}, ${word.clue}. GAME% ${solvedScore}.`, words: inGame(word.word) },
        ]);

        // The next word is lost: its first letter, then a miss for every letter it has.
        const [next] = await heard(page, 1, "the next word");
        rows = await waitForScreen(page, (r) => {
          try {
            return onPlayPage(r) && next.text.endsWith(`Clue: ${wordOnScreen(r, records).clue}.`);
          } catch {
            return false;
          }
        }, "the next word's page");
        const lost = wordOnScreen(rows, records);
        const l = [...lost.word];
        assert.equal(next.text, `New word: ${l.length} letters. Clue: ${lost.clue}.`);
        assert.equal(gameScore(rows), solvedScore);
        await typeCharacter(page, l[0]);
        await heard(page, 1, "the next word's first letter");
        const key = [...lost.hidden].find((c) => small(c) && c !== l[1]);
        const verdict = lost.word.includes(key) ? "Out of turn" : "Miss";
        const said = [];
        for (let i = 1; i <= l.length; ++i) {
          await settled(page);
          await typeCharacter(page, key);
          const [miss, ...more] = await heard(page, 1, `miss ${i}`);
          assert.equal(miss.text.replace(/ WORD% .*/, ""), `${verdict}: ${key}.`);
          said.push(...more);
        }
        // The last miss and the lost word come in one go, or one after the other.
        while (!said.some((s) => s.text.startsWith("Lost"))) said.push(...await heard(page, 1, "the lost word"));
        const lostSentence = said.find((s) => s.text.startsWith("Lost"));
        rows = await waitForScreen(page, (r) => onPlayPage(r) && gameScore(r) !== solvedScore,
                                   "the GAME% after the lost word");
        assert.deepEqual(lostSentence, {
          text: `Lost: the word was ${lost.word}. GAME% ${gameScore(rows)}.`, words: inGame(lost.word) });

        await settled(page);
        await page.keyboard.press("Escape");
        const closing = await heard(page, 1, "the closing screen");
        assert.deepEqual(closing.at(-1), {
          text: `Game over. GAME% ${gameScore(rows)}. Press any key to end.`, words: [] });
        assert.deepEqual(errors, [], "errors on the page");
      } finally {
        await page.close();
      }
    });
  }

  test("the way out of the game's keyboard stands beside the screen and is read with it", async () => {
    const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
    try {
      await page.goto(`${site.url}?test`);
      const wayOut = await page.$eval("#screen", (screen) => {
        const line = document.getElementById(screen.getAttribute("aria-describedby"));
        const [a, b] = [screen, line].map((e) => e.getBoundingClientRect());
        return { text: line.textContent.replace(/\s+/g, " "), gap: b.top - a.bottom, shown: b.height > 0 };
      });
      assert.match(wayOut.text, /Tab is the game's key: press “Leave the game”/);
      assert.ok(wayOut.shown && wayOut.gap >= 0 && wayOut.gap < 40, JSON.stringify(wayOut));
    } finally {
      await page.close();
    }
  });
});
