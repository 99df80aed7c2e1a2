// The browser edition in headless Chromium: the page as the player sees it, driven by real key
// presses, with the word file served over HTTP beside it.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";

import {
  launch, onPlayPage, readWordFile, screenRows, serveSite, typeCharacter, waitForScreen,
  wordOnScreen,
} from "./site.mjs";

const builtDir = process.env.KW_WEB_SITE;
const records = readWordFile(path.join(builtDir, "freneng.F2"));
// The notes of the solved-word tune: octave 5 from C to B.
const TUNE_HZ = [2093, 2218, 2350, 2489, 2637, 2794, 2960, 3136, 3323, 3520, 3730, 3951];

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

// A fresh page with the game for each test, closed however the test ends. The words are drawn
// from a seed of the test's own, named when the test fails so that the game can be replayed.
async function withGame(body) {
  const seed = process.env.KW_WEB_SEED || String(Math.floor(Math.random() * 1e9));
  const page = await browser.newPage({ viewport: { width: 900, height: 800 } });
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  try {
    await page.goto(`${site.url}?test&seed=${seed}`);
    await page.focus("#screen");
    await body(page);
    assert.deepEqual(errors, [], "errors on the page");
  } catch (error) {
    error.message += ` (seed ${seed})`;
    throw error;
  } finally {
    await page.close();
  }
}

const wordScore = (rows) => rows[3].slice(20, 25);
const wordsPlayed = (rows) => rows[2].slice(13, 18).replace(/[^0-9]/g, "");
const closingScreen = (rows) => rows.some((row) => row.includes("KALDERWINKLE"));
// The word on the play page, or null while the page is still being drawn.
const drawnWord = (rows, words = records) => {
  try {
    return wordOnScreen(rows, words).word;
  } catch {
    return null;
  }
};
// Until the game has answered the last key (its tones sounded, an illegal entry's notice gone),
// keys typed are thrown away, as on the console.
const settled = (page) => page.waitForFunction(() => {
  const now = performance.now();
  return now - window.kwTest.lastRowChange > 1100 &&
    window.kwTest.notes.every((n) => now / 1000 >= n.startSeconds + n.durationSeconds);
});

// Loses the word on the play page: letters of the hidden row that are not in the word, typed
// until the word's score reaches zero and the word is revealed. Keys typed while the low tone
// of a miss sounds are thrown away, as on the console, so each waits for the tone to end (and
// is typed again if it was thrown away all the same). Gives the word.
async function loseWord(page, rows, words = records) {
  const shown = wordOnScreen(rows, words);
  const wrong = [...shown.hidden].filter((c) => /[a-z]/.test(c) && !shown.word.toLowerCase().includes(c));
  assert.ok(wrong.length > 0, `a letter not in "${shown.word}" among "${shown.hidden}"`);
  for (let i = 0; i < 40; ++i) {
    const before = wordScore(await screenRows(page));
    if (before === "  0.0") return shown;
    const heard = await page.evaluate(() => window.kwTest.notes.length);
    await typeCharacter(page, wrong[i % wrong.length]);
    await waitForScreen(page, (r) => wordScore(r) !== before, "WORD% falling", 1000).catch(() => {});
    await page.waitForFunction((from) => {
      const tone = window.kwTest.notes.slice(from).find((note) => note.frequencyHz === 150);
      return tone && performance.now() / 1000 >= tone.startSeconds + tone.durationSeconds;
    }, heard, { timeout: 1000 }).catch(() => {});
  }
  assert.fail(`WORD% never fell to 0 for "${shown.word}"`);
}

// The page's record through a connection of the test's own: every row as the page wrote it,
// after the rows given are added.
const recordRows = (page, added = []) => page.evaluate((rows) => new Promise((resolve, reject) => {
  const open = indexedDB.open("kalderwinkle-record");
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const db = open.result;
    const tx = db.transaction("finished_word", "readwrite");
    const words = tx.objectStore("finished_word");
    for (const row of rows) words.add(row);
    const all = words.getAll();
    tx.onabort = () => reject(tx.error);
    tx.oncomplete = () => {
      db.close();
      resolve(all.result);
    };
  };
}), added);

describe("the browser edition", () => {
  test("shows PLEASE WAIT, then the play page, as 25 rows of 40 characters", () => withGame(async (page) => {
    await waitForScreen(page, (rows) => rows.some((r) => /PLEASE\s+WAIT/.test(r)), "PLEASE WAIT");
    const rows = await waitForScreen(page, onPlayPage, "the play page");
    assert.equal(rows.length, 25);
    for (const row of rows) assert.equal([...row].length, 40, `row "${row}"`);
    assert.match(rows[3], /100\.0/);
    // Colours are classes of the runs: the clue stands green on red.
    const clueClass = await page.$eval("#screen > div:nth-child(18)", (row) =>
      [...row.children].find((span) => /[a-z]{2}/.test(span.textContent)).className);
    assert.equal(clueClass, "f2 b4");
  }));

  // One game of two words, which the record then keeps: the costly part, losing a word, is
  // played once.
  test("a word is solved by typing it, its tune scheduled in order, and the next is lost; the record keeps both, " +
       "the summary under Play again lists the lost one, and the review brings it back", () => withGame(async (page) => {
    let rows = await waitForScreen(page, onPlayPage, "the play page");
    const first = wordOnScreen(rows, records);
    for (const c of first.word) await typeCharacter(page, c);
    await waitForScreen(page, (r) => r[4].includes("is correct"), "the word solved");

    // The tune: ten runs of C to B, each note on the heels of the one before.
    const notes = await page.waitForFunction(() => {
      const tune = window.kwTest.notes.filter((n) => n.frequencyHz >= 2093);
      return tune.length >= 120 ? tune : null;
    }).then((handle) => handle.jsonValue());
    assert.equal(notes.length, 120);
    notes.forEach((note, i) => {
      assert.ok(Math.abs(note.frequencyHz - TUNE_HZ[i % 12]) < 1, `note ${i}: ${note.frequencyHz} Hz`);
      if (i > 0) assert.ok(note.startSeconds >= notes[i - 1].startSeconds + notes[i - 1].durationSeconds - 1e-6,
                           `note ${i} starts before the one before has ended`);
    });

    rows = await waitForScreen(page, (r) => onPlayPage(r) && wordsPlayed(r) === "2" &&
                               wordScore(r) === "100.0", "the second word");
    const lost = await loseWord(page, rows);
    // The sweep, a second for each letter revealed and the pauses after: up to 15 seconds.
    rows = await waitForScreen(page, (r) => wordsPlayed(r) === "3" && onPlayPage(r), "the third word",
                               40000);
    assert.match(rows[3].slice(32, 37), / 50\.0/, "GAME% after one solved and one lost word");

    await page.keyboard.press("Escape");
    await waitForScreen(page, closingScreen, "the closing screen");
    await page.keyboard.press("x");
    await page.waitForSelector("#summary", { state: "visible" });
    assert.equal(await page.textContent("#summary"),
                 `2 words played, 1 solved. GAME% 50.0\nMissed:\n  ${lost.word} \u2014 ${lost.clue}\n`);

    // A page loaded afresh finds both words in the record, with the terminal's fields.
    const seed = Number(new URL(page.url()).searchParams.get("seed"));
    await page.goto(`${site.url}?test&seed=${seed + 1}`);
    rows = await waitForScreen(page, onPlayPage, "the play page after loading again");
    const kept = await recordRows(page);
    assert.deepEqual(kept.map(({ language, word, clue, outcome, word_score: score }) => [language, word, clue, outcome, score]),
                     [["fr", first.word, first.clue, "solved", 100], ["fr", lost.word, lost.clue, "lost", 0]]);
    assert.deepEqual(kept.map((row) => row.misses > 0), [false, true]);
    for (const { finished_at: at } of kept) {
      assert.match(at, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ$/);
      assert.ok(Math.abs(Date.parse(at) - Date.now()) < 300000, `finished at ${at}`);
    }

    // Two words solved since, as an earlier game would have left them: the lost word is due as
    // the third after it. The toggle starts the game again with the review, and the word comes
    // first, where the plain draw of the same seed gives another.
    const plainFirst = wordOnScreen(rows, records).word;
    assert.notEqual(plainFirst, lost.word, "the plain draw gave the lost word by chance");
    const { id: _, ...lostRow } = kept[1];
    await recordRows(page, ["solved1", "solved2"].map((word) =>
      ({ ...lostRow, word, outcome: "solved", word_score: 100, misses: 0 })));
    await page.check("#review");
    rows = await waitForScreen(page, (r) => onPlayPage(r) && drawnWord(r) && drawnWord(r) !== plainFirst,
                               "a new game under review");
    assert.equal(wordOnScreen(rows, records).word, lost.word);
    assert.match(page.url(), /[?&]review=1/);
    await page.reload();
    assert.equal(await page.isChecked("#review"), true, "?review=1 turns the review on");
  }));

  // The review grades a solved word by its misses, which the page hands over with the history:
  // solved with misses, a word is in its steps and due after three more; solved cleanly, it
  // would wait two days, and the review game would start as the plain one.
  test("under review, a word solved with misses in an earlier game comes back first", () => withGame(async (page) => {
    let rows = await waitForScreen(page, onPlayPage, "the play page");
    const plainFirst = wordOnScreen(rows, records).word;
    const missed = records.find((r) => r.word !== plainFirst && /^[a-z]+$/.test(r.word));
    const at = new Date(Date.now() - 60000).toISOString().replace(/\.\d{3}Z$/, "Z");
    const row = (word, misses) => ({ finished_at: at, language: "fr", word, clue: "a clue",
                                     outcome: "solved", word_score: 100 - 25 * misses, misses });
    await recordRows(page, [row(missed.word, 2), row("solved1", 0), row("solved2", 0), row("solved3", 0)]);
    await page.check("#review");
    const drawn = (r) => {
      try {
        return wordOnScreen(r, records).word;
      } catch {
        return null;  // the page is still being drawn
      }
    };
    rows = await waitForScreen(page, (r) => onPlayPage(r) && drawn(r) && drawn(r) !== plainFirst,
                               "a new game under review");
    assert.equal(wordOnScreen(rows, records).word, missed.word);
  }));

  test("F1 types à, and the browser keeps none of the game's keys for itself", () => withGame(async (page) => {
    await waitForScreen(page, onPlayPage, "the play page");
    // Each key the game takes is marked handled, so the browser's help, reload, search,
    // history and scrolling stay out of it.
    await page.evaluate(() => {
      window.kwSeen = {};
      window.addEventListener("keydown", (e) => { window.kwSeen[e.key] = e.defaultPrevented; });
    });
    await page.keyboard.press("F1");
    await waitForScreen(page, (r) => r[16][1] === "à", "à in the last-letter box");
    // With a modifier the key is another one, refused with the high tone as on the console:
    // Shift-F1 types no letter, Shift-PgDn shows no page.
    for (const key of ["Shift+F1", "Shift+PageDown"]) {
      await settled(page);
      const before = await screenRows(page);
      await page.evaluate(() => { window.kwTest.notes.length = 0; });
      await page.keyboard.press(key);
      await page.waitForFunction(() => window.kwTest.notes.some((n) => n.frequencyHz === 3000),
                                 null, { timeout: 5000 });
      assert.deepEqual(await screenRows(page), before, `${key} changed the screen`);
    }
    for (const key of ["F3", "F5", "Backspace", "Tab", "ArrowDown", " "]) await page.keyboard.press(key === " " ? "Space" : key);
    const seen = await page.evaluate(() => window.kwSeen);
    for (const key of ["F1", "F3", "F5", "Backspace", "Tab", "ArrowDown", " "]) {
      assert.equal(seen[key], true, `${key} was left to the browser`);
    }
    assert.equal(browser.contexts().flatMap((c) => c.pages()).length, 1, "a help window opened");
    assert.match(page.url(), /index\.html\?test&seed=\d+$/);
  }));

  test("PgUp shows the two help pages and PgDn the special characters, and both come back", () => withGame(async (page) => {
    const play = await waitForScreen(page, onPlayPage, "the play page");
    const same = (a, b) => a.join("\n") === b.join("\n");
    await page.keyboard.press("PageUp");
    const help1 = await waitForScreen(page, (r) => !same(r, play), "the first help page");
    await page.keyboard.press("PageUp");
    await waitForScreen(page, (r) => !same(r, play) && !same(r, help1), "the second help page");
    await page.keyboard.press("PageUp");
    await waitForScreen(page, (r) => same(r, play), "the play page again");
    await page.keyboard.press("PageDown");
    await waitForScreen(page, (r) => r.some((row) => row.includes("à")) && !same(r, play), "the special page");
    await page.keyboard.press("PageDown");
    await waitForScreen(page, (r) => same(r, play), "the play page after the special page");
    assert.equal(await page.evaluate(() => window.scrollY), 0, "the page scrolled");
  }));

  // A keyboard may type the pictures the console shows for its control codes (AltGr gives ← on
  // a German layout): each is a character the code page has only as a picture, and types
  // nothing, through the screen's keys and the phone's field alike.
  test("the pictures of the control codes type nothing: ← is no Esc, ◘ no Backspace, ♪ no Enter", () => withGame(async (page) => {
    await waitForScreen(page, onPlayPage, "the play page");
    await settled(page);
    const before = await screenRows(page);
    await page.evaluate(() => { window.kwTest.notes.length = 0; });
    for (const picture of ["←", "◘", "○", "♪", "☺", "⌂", "\u001b"]) await typeCharacter(page, picture);
    await page.fill("#type-here", "←♪\u001b");
    await page.focus("#screen");
    await page.waitForTimeout(200);
    assert.deepEqual(await screenRows(page), before, "a picture acted as a key");
    assert.deepEqual(await page.evaluate(() => window.kwTest.notes), [], "a picture was answered");
    // The game still takes keys: a digit after them is answered.
    await typeCharacter(page, "7");
    await waitForScreen(page, (r) => r[16][1] === "7", "the digit in the last-letter box");
  }));

  // The audio starts just after the first key's answer is drawn, so its sounds come before
  // the audio can play them: they wait, and are played once it runs.
  test("the first key's tone is played once the audio has started, after the key's answer is drawn", () => withGame(async (page) => {
    const rows = await waitForScreen(page, onPlayPage, "the play page");
    await page.evaluate(() => {
      new MutationObserver(() => { window.kwAnsweredAt ??= performance.now(); })
        .observe(document.getElementById("screen"), { subtree: true, childList: true, characterData: true });
    });
    // The word's first letter: taken, with the short low tone.
    await typeCharacter(page, wordOnScreen(rows, records).word[0]);
    const [tone] = await page.waitForFunction(() => window.kwTest.sounded?.length > 0 && window.kwTest.sounded,
                                              null, { timeout: 5000 }).then((handle) => handle.jsonValue());
    assert.equal(tone.frequencyHz, 50, "the first sound on the audio clock is the key's tone");
    assert.equal(tone.state, "running");
    assert.ok(tone.at >= tone.currentTime, "the tone was given a time already past");
    const { answeredAt, audioMadeAt } = await page.evaluate(() =>
      ({ answeredAt: window.kwAnsweredAt, audioMadeAt: window.kwTest.audioMadeAt }));
    assert.ok(answeredAt < audioMadeAt, `the audio was started at ${audioMadeAt} ms, before the answer at ${answeredAt} ms`);
  }));

  test("Esc and a key end the game, and Play again starts a new one", () => withGame(async (page) => {
    await waitForScreen(page, onPlayPage, "the play page");
    await page.keyboard.press("Escape");
    await waitForScreen(page, closingScreen, "the closing screen");
    assert.equal(await page.isVisible("#play-again"), false);
    await page.keyboard.press("x");
    await page.waitForSelector("#play-again", { state: "visible" });
    assert.equal(await page.evaluate(() => document.activeElement.id), "play-again");
    await page.click("#play-again");
    await waitForScreen(page, (r) => onPlayPage(r) && wordsPlayed(r) === "1", "a new game");
  }));

  test("Esc with a key already waiting shows the closing screen, and that key ends the game", () => withGame(async (page) => {
    await waitForScreen(page, onPlayPage, "the play page");
    // Both keys in one task: the second is waiting when the game answers the first.
    await page.$eval("#screen", (screen) => {
      for (const key of ["Escape", "x"]) screen.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
    });
    await page.waitForSelector("#play-again", { state: "visible" });
    assert.ok(closingScreen(await screenRows(page)), "the closing screen was never drawn");
    await page.click("#play-again");
    await waitForScreen(page, (r) => onPlayPage(r) && wordsPlayed(r) === "1", "a new game");
  }));

  // The storage refused as the page opens it (private mode, blocked), and as a word is written
  // (full): the game plays the same, and the summary says why nothing was kept.
  for (const { refused, refusal, playWord, said } of [
    { refused: "opened", refusal: () => { indexedDB.open = () => { throw new DOMException("off", "SecurityError"); }; },
      playWord: false, said: "No word was finished.\n" +
        "The record was not kept: the browser refused the page its storage (SecurityError).\n" },
    { refused: "written", refusal: () => {
        IDBObjectStore.prototype.add = () => { throw new DOMException("full", "QuotaExceededError"); };
      }, playWord: true, said: "1 word played, 0 solved. GAME% 0.0\nMissed:\n  ami \u2014 friend\n" +
        "The record was not kept: the browser's storage for the page is full.\n" },
  ]) {
    test(`with the browser's storage refused as it is ${refused}, the game plays and the summary says the record was not kept`,
         () => withGame(async (page) => {
      await page.addInitScript(refusal);
      await page.reload();
      await page.focus("#screen");
      let rows = await waitForScreen(page, onPlayPage, "the play page");
      if (playWord) {
        // A list of one short word, which is quick to lose.
        const list = [{ word: "ami", clue: "friend" }];
        await page.setInputFiles("#own-list", { name: "ami.tsv", mimeType: "text/tab-separated-values",
                                                buffer: Buffer.from("ami\tfriend\n", "utf8") });
        rows = await waitForScreen(page, (r) => onPlayPage(r) && r[17].includes("friend"), "the word of the list");
        await loseWord(page, rows, list);
        await waitForScreen(page, (r) => onPlayPage(r) && wordsPlayed(r) === "2", "the second word", 20000);
      }
      await page.keyboard.press("Escape");
      await waitForScreen(page, closingScreen, "the closing screen");
      await page.keyboard.press("x");
      await page.waitForSelector("#summary", { state: "visible" });
      assert.equal(await page.textContent("#summary"), said);
    }));
  }

  // Anything may stand in the browser's storage: rows that are no word are passed over, and the
  // rows after them still count.
  test("history rows that hold no word (a zero in it among them) are passed over, and the review still finds the rows after them",
       () => withGame(async (page) => {
    let rows = await waitForScreen(page, onPlayPage, "the play page");
    const plainFirst = wordOnScreen(rows, records).word;
    const missed = records.find((r) => r.word !== plainFirst).word;
    const at = new Date().toISOString().replace(/\.\d+Z$/, "Z");
    const row = (word, outcome) => ({ finished_at: at, language: "fr", word, clue: "a clue", outcome,
                                      word_score: outcome === "solved" ? 100 : 0, misses: outcome === "solved" ? 0 : 3 });
    await recordRows(page, [row("ch\u0000at", "lost"), row("ch\tat", "lost"), row(42, "lost"),
                            row("anticonstitutionnellement", "lost"), row("chat\u001b", "lost"),
                            row(missed, "lost"), row("solved1", "solved"), row("solved2", "solved")]);
    await page.check("#review");
    rows = await waitForScreen(page, (r) => onPlayPage(r) && drawnWord(r) && drawnWord(r) !== plainFirst,
                               "a new game under review");
    assert.equal(wordOnScreen(rows, records).word, missed);
  }));

  // The word file missing, and a web page served in its place (a server's page for a missing
  // file): the disk-error screen, whose retry fails while the fault lasts and plays once the
  // file is served.
  const wordFile = () => path.join(site.dir, "freneng.F2");
  const savedWordFile = () => path.join(site.dir, "saved.F2");
  for (const { fault, make, mend } of [
    { fault: "missing", make: () => fs.renameSync(wordFile(), savedWordFile()),
      mend: () => { if (fs.existsSync(savedWordFile())) fs.renameSync(savedWordFile(), wordFile()); } },
    { fault: "served as a web page",
      make: () => site.route("/freneng.F2", (request, response) => {
        response.writeHead(200, { "Content-Type": "text/html; charset=utf-8" })
          .end("<!DOCTYPE html>\n<html><body><h1>Not here</h1><p>Try the home page.</p></body></html>\n");
      }),
      mend: () => site.route("/freneng.F2", null) },
  ]) {
    test(`a word file ${fault} shows File Not Found., and the retry works once it is served`, async () => {
      make();
      try {
        await withGame(async (page) => {
          await waitForScreen(page, (r) => r.some((row) => row.includes("File Not Found.")), "File Not Found.");
          // The error screen shows the console's cursor, in one cell.
          assert.equal(await page.$$eval("#screen .c, #screen .C", (cells) =>
            cells.filter((cell) => cell.textContent.length === 1).length), 1);
          await page.keyboard.press("x");  // a retry while the fault lasts fails again
          await page.waitForTimeout(300);
          assert.ok((await screenRows(page)).some((row) => row.includes("File Not Found.")));
          mend();
          await page.keyboard.press("x");
          await waitForScreen(page, onPlayPage, "the play page after the retry");
        });
      } finally {
        mend();
      }
    });
  }

  // A word file far longer than the game plays (1.2 GB) is read only as far as its 32,767th
  // record, and the rest is not fetched; the records past them are never drawn.
  test("of a huge word file only what the game plays is fetched, and Play again fetches it again", async () => {
    // The game's own records again and again up to the 32,767th, then others to 1.2 GB.
    const played = fs.readFileSync(wordFile());
    const head = Buffer.alloc(32767 * 33);
    for (let at = 0; at < head.length; at += played.length) played.copy(head, at);
    const past = "zzzzzz  past the records played  ";
    assert.equal(past.length, 33);
    const beyond = Buffer.from(past.repeat(30000), "latin1");
    const total = head.length + 1200 * beyond.length;
    const answers = [];
    site.route("/freneng.F2", (request, response) => {
      const answer = { sent: 0, ended: false };
      answers.push(answer);
      response.writeHead(200, { "Content-Type": "application/octet-stream", "Content-Length": total });
      response.on("close", () => { answer.ended = true; });
      const more = () => {
        while (!answer.ended && answer.sent < total) {
          const block = answer.sent === 0 ? head : beyond;
          answer.sent += block.length;
          if (!response.write(block)) return void response.once("drain", more);
        }
        response.end();
      };
      more();
    });
    try {
      await withGame(async (page) => {
        let fetched = 0;
        for (let game = 1; game <= 2; ++game) {
          const rows = await waitForScreen(page, (r) => onPlayPage(r) && drawnWord(r), `the play page of game ${game}`);
          assert.doesNotMatch(rows[17], /past the records/);
          // Each game fetches it afresh (and the offline copy takes it once too).
          assert.ok(answers.length > fetched, "the word file was not fetched for this game");
          fetched = answers.length;
          for (let i = 0; i < 100 && answers.some((a) => !a.ended); ++i) await page.waitForTimeout(20);
          // What the sockets' buffers hold before the cancel arrives is sent all the same: a
          // loaded machine lets some tens of megabytes through, but never the 1.2 GB.
          for (const answer of answers) {
            assert.ok(answer.ended, "the rest of the file is still being fetched");
            assert.ok(answer.sent < total / 4, `${answer.sent} of ${total} bytes sent`);
          }
          const memory = await page.evaluate(() => window.Module.HEAPU8.length);
          assert.ok(memory <= 64 * 1024 * 1024, `the game's memory grew to ${memory} bytes`);
          await page.keyboard.press("Escape");
          await waitForScreen(page, closingScreen, "the closing screen");
          await page.keyboard.press("x");
          await page.click("#play-again");
        }
      });
    } finally {
      site.route("/freneng.F2", null);
    }
  });

  test("a list of one's own: a fault is shown with its line, and a sound list is played at once", () => withGame(async (page) => {
    await waitForScreen(page, onPlayPage, "the play page");
    const pick = (name, text) => page.setInputFiles("#own-list", {
      name, mimeType: "text/tab-separated-values", buffer: Buffer.from(text, "utf8") });

    await pick("faulty.tsv", "chat\tcat\nmaisonnette\tsmall house\n");
    await page.waitForSelector("#list-report .faults");
    const report = await page.textContent("#list-report");
    assert.match(report, /line 2:/);
    assert.doesNotMatch(report, /line 1:/);
    // The game goes on with its own words.
    assert.ok(onPlayPage(await screenRows(page)));

    // A letter that no key of the language types is taken, with a warning naming it.
    await pick("mais.tsv", "chat\tcat\nmaïs\tmaize\n");
    await page.waitForSelector("#list-report .accepted");
    const warned = await page.textContent("#list-report");
    assert.match(warned, /Warning: line 2: word "maïs" has 'ï', which no function key of French types/);
    assert.doesNotMatch(warned, /line 1:/);

    await pick("mots.tsv", "fenêtre\twindow\nmaison\thouse\n");
    await page.waitForSelector("#list-report .accepted");
    let rows = await waitForScreen(page, (r) => onPlayPage(r) && /window|house/.test(r[17]),
                                   "a word of the new list");
    assert.equal(wordsPlayed(rows), "1", "the game started again");
    // Its words are played as any others: the clue's word typed solves it.
    const word = /window/.test(rows[17]) ? "fenêtre" : "maison";
    for (const c of word) await typeCharacter(page, c);
    await waitForScreen(page, (r) => r[4].includes("is correct"), `${word} solved`);

    await page.click("#game-words");
    rows = await waitForScreen(page, (r) => onPlayPage(r) && wordsPlayed(r) === "1" &&
                               !/window|house/.test(r[17]), "the game's own words again");
    wordOnScreen(rows, records);
  }));

  // The terminal's game in a private tmux of 40 x 25 on the same word file, with the same time
  // of day and seed through the hook both builds read: its play page, row by row.
  function terminalPlayPage(clock, seed) {
    const game = path.join(process.env.KW_HOST_BUILD || "", "kalderwinkle");
    const dir = fs.mkdtempSync(path.join(os.tmpdir(), "kw-web-term-"));
    const socket = path.join(dir, "tmux.sock");
    const tmux = (...args) => execFileSync("tmux", ["-S", socket, ...args], { encoding: "utf8" });
    fs.copyFileSync(path.join(builtDir, "freneng.F2"), path.join(dir, "freneng.F2"));
    try {
      execFileSync("tmux", ["-S", socket, "-f", "/dev/null", "new-session", "-d", "-x", "40", "-y", "25",
                            "-c", dir, `env KW_TEST_CLOCK=${clock} KW_TEST_SEED=${seed} SDL_AUDIODRIVER=dummy ` +
                            `LC_ALL=C.UTF-8 TERM=xterm-256color '${game}'`]);
      for (let i = 0; i < 150; ++i) {
        const rows = tmux("capture-pane", "-p", "-N", "-t", "0").split("\n").slice(0, 25);
        if (rows.length === 25 && onPlayPage(rows)) return rows;
        execFileSync("sleep", ["0.1"]);
      }
      throw new Error("the terminal never showed its play page");
    } finally {
      try { tmux("kill-server"); } catch { /* already gone */ }
      fs.rmSync(dir, { recursive: true, force: true });
    }
  }

  test("with the time of day and the seed fixed, the play page's rows equal the terminal's",
       { skip: !fs.existsSync(path.join(process.env.KW_HOST_BUILD || "/nonexistent", "kalderwinkle")) &&
               "no terminal build beside" }, async () => {
    for (const [clock, seed] of [[43200, 1], [3600.5, 987654321]]) {
      const terminal = terminalPlayPage(clock, seed);
      const page = await browser.newPage();
      try {
        await page.goto(`${site.url}?test&clock=${clock}&seed=${seed}`);
        const rows = await waitForScreen(page, onPlayPage, "the play page");
        const plain = (r) => r.map((row) => row.replace(/\u00A0/g, " ").padEnd(40, " "));
        assert.deepEqual(plain(rows), plain(terminal), `clock ${clock}, seed ${seed}`);
      } finally {
        await page.close();
      }
    }
  });

  test("the language menu lists the game's languages, each plays, and an unknown ?language= says so", () => withGame(async (page) => {
    await waitForScreen(page, onPlayPage, "the play page");
    assert.deepEqual(await page.$$eval("#language option", (o) => o.map((x) => [x.value, x.textContent])),
                     [["fr", "French"], ["es", "Spanish"], ["de", "German"], ["it", "Italian"]]);
    assert.equal(await page.isVisible("#language-note"), false);
    // Each language plays its own word file, which the site serves beside the French one, and
    // the buttons of the accented letters are its own, F1 on.
    const letters = { fr: "àâèéêîôûçÇ", es: "áéíóúñüÑ", de: "äöüßÄÖÜ", it: "àèéìòù" };
    const buttons = () => page.$$eval("#letters button", (b) => b.map((x) => x.textContent).join(""));
    assert.equal(await buttons(), letters.fr);
    for (const code of ["es", "de", "it"]) {
      await page.goto(`${site.url}?test&language=${code}`);
      await waitForScreen(page, onPlayPage, `the play page in ${code}`);
      assert.equal(await page.$eval("#language", (menu) => menu.value), code);
      assert.equal(await buttons(), letters[code]);
    }
    await page.goto(`${site.url}?test&language=xx`);
    await waitForScreen(page, onPlayPage, "the play page with the default language");
    assert.match(await page.textContent("#language-note"), /no language "xx": playing French/);
    assert.equal(await page.$eval("#language", (menu) => menu.value), "fr");
  }));

  // The address and a list of one's own are anyone's to write: what the page quotes of them
  // shows its controls and marks of the writing direction as escapes, and only the first few
  // dozen characters of it.
  test("an unknown ?language= and a list's fault show what they quote escaped and cut short", () => withGame(async (page) => {
    for (const { asked, shown } of [
      { asked: "%E2%80%AEfr%00de", shown: "\\u202efr\\x00de" },
      { asked: "%1B%5D0%3Bnew%07%3Cb%3E", shown: "\\x1b]0;new\\x07<b>" },
      { asked: "ab".repeat(50), shown: "ab".repeat(16) + "\u2026" },
      { asked: "\u00e9".repeat(33), shown: "\u00e9".repeat(32) + "\u2026" },
    ]) {
      await page.goto(`${site.url}?test&language=${asked}`);
      await waitForScreen(page, onPlayPage, "the play page with the default language");
      assert.equal(await page.textContent("#language-note"), `The game has no language "${shown}": playing French.`);
    }
    await page.setInputFiles("#own-list", { name: "turned.tsv", mimeType: "text/tab-separated-values",
                                            buffer: Buffer.from("ch\u202eat\tcat\n", "utf8") });
    await page.waitForSelector("#list-report .faults");
    const report = await page.textContent("#list-report");
    assert.match(report, /line 1: word has \(U\+202E\), which has no code in code page 437/);
    assert.doesNotMatch(report, /\u202e/);
  }));
});
