// The page's side of the browser edition: the screen's rows, the keyboard, the sound, the word
// file and the end of a game. The game (kalderwinkle.js and its .wasm) calls in through
// Module.kwPage; nothing here knows the game's rules.
"use strict";

(function () {
  const ROWS = 25;
  const COLUMNS = 40;
  const EXTENDED = 0x40000000;  // a key with a PC scan code, not a character
  const CONTROL = 0x20000000;   // a control key (Esc, Enter ...), never a typed character
  // The PC scan codes of the extended keys, under the names the game gives them (its key.h);
  // a test of the game's keys checks this table against those names. kModifiedKey is an
  // extended key pressed with a modifier.
  const SCAN = {
    kF1: 59, kHome: 71, kUp: 72, kPageUp: 73, kLeft: 75, kRight: 77, kEnd: 79, kDown: 80,
    kPageDown: 81, kInsert: 82, kDelete: 83, kShiftTab: 15, kModifiedKey: 255,
  };
  const VOLUME = 0.08;          // a square wave at full scale is harsh; this sits below speech
  const AUDIO_REST_MS = 3000;   // the audio device is let go this long after the last sound

  const params = new URLSearchParams(location.search);
  const testing = params.has("test");
  const screen = document.getElementById("screen");
  const hint = document.getElementById("sound-hint");
  const over = document.getElementById("over");
  const failureText = document.getElementById("failure");
  const summaryText = document.getElementById("summary");
  const playAgain = document.getElementById("play-again");
  const muteButton = document.getElementById("mute");
  const typeHere = document.getElementById("type-here");
  const storageNote = document.getElementById("storage-note");

  // High contrast: the same cells in palettes of their own for foregrounds and backgrounds
  // (page.css), on where the browser asks for more contrast or the address says ?contrast=more,
  // and otherwise as the player last left it. It also stops the blinking.
  const highContrast = document.getElementById("high-contrast");
  const CONTRAST_KEY = "kalderwinkle-contrast";
  function storedContrast() {
    try {
      return localStorage.getItem(CONTRAST_KEY);
    } catch (e) {
      return null;  // storage refused: the browser's own wish decides
    }
  }
  highContrast.checked = params.get("contrast") === "more" ||
    (params.get("contrast") !== "normal" && (storedContrast() === "more" ||
      (storedContrast() === null && window.matchMedia && window.matchMedia("(prefers-contrast: more)").matches)));
  document.documentElement.classList.toggle("high-contrast", highContrast.checked);
  highContrast.addEventListener("change", () => {
    document.documentElement.classList.toggle("high-contrast", highContrast.checked);
    try {
      localStorage.setItem(CONTRAST_KEY, highContrast.checked ? "more" : "normal");
    } catch (e) {
      // Not remembered, but in force for this visit all the same.
    }
    updateBlinking();
  });

  // The screen: 25 rows of 40 blanks until the game draws.
  const rows = [];
  for (let r = 0; r < ROWS; ++r) {
    const row = document.createElement("div");
    row.textContent = " ".repeat(COLUMNS);
    screen.appendChild(row);
    rows.push(row);
  }

  // Blinking: one class on the screen turned over every half second, and only while something
  // blinks, so that a still page costs nothing to show.
  const BLINK_MS = 500;
  const reducedMotion = window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches;
  let blinkTimer = 0;
  function updateBlinking() {
    const blinking = !reducedMotion && !highContrast.checked && screen.querySelector(".k, .c, .C") !== null;
    if (blinking && !blinkTimer) {
      blinkTimer = setInterval(() => screen.classList.toggle("blink-off"), BLINK_MS);
    } else if (!blinking && blinkTimer) {
      clearInterval(blinkTimer);
      blinkTimer = 0;
      screen.classList.remove("blink-off");
    }
  }

  // What the tests look at: every sound handed to the speaker, and when rows changed.
  const test = { notes: [], sounded: [], rowChanges: 0, lastRowChange: 0, gamesOver: 0 };
  if (testing) window.kwTest = test;

  // Keys wait here in typing order until the game takes them; a wait that a key may end is
  // woken at once.
  const keys = [];
  let keyWaiter = null;
  let gameRunning = true;
  function pushKey(code) {
    if (!gameRunning) return;
    keys.push(code);
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake();
    }
  }

  const named = {
    PageUp: EXTENDED | SCAN.kPageUp, PageDown: EXTENDED | SCAN.kPageDown,
    Home: EXTENDED | SCAN.kHome, End: EXTENDED | SCAN.kEnd, ArrowUp: EXTENDED | SCAN.kUp,
    ArrowDown: EXTENDED | SCAN.kDown, ArrowLeft: EXTENDED | SCAN.kLeft,
    ArrowRight: EXTENDED | SCAN.kRight, Insert: EXTENDED | SCAN.kInsert,
    Delete: EXTENDED | SCAN.kDelete,
    Escape: CONTROL | 27, Enter: CONTROL | 13, Backspace: CONTROL | 8, Tab: CONTROL | 9,
  };
  // F1 to F10 follow each other from F1 on.
  for (let n = 1; n <= 10; ++n) named["F" + n] = EXTENDED | (SCAN.kF1 + n - 1);

  // The console's key for a keyboard event, or null when the key is not the game's. Shift,
  // Ctrl, Alt or Meta with a function key, an arrow or a paging key makes another key of the PC
  // keyboard, which the game refuses with its tone, as on the console: Shift-F1 types no
  // letter and Ctrl-PgUp opens no help. A character typed with Ctrl, Alt or Meta is a shortcut
  // of the browser's (copy, zoom ...) and is left to it. AltGr types characters.
  function keyOf(event) {
    if (event.isComposing || event.key === "Dead" || event.key === "Unidentified") return null;
    if (event.key === "Tab" && event.shiftKey) return EXTENDED | SCAN.kShiftTab;
    if (event.key in named) {
      const code = named[event.key];
      const modified = event.shiftKey || event.ctrlKey || event.altKey || event.metaKey;
      return modified && code & EXTENDED ? EXTENDED | SCAN.kModifiedKey : code;
    }
    const altGr = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGr) return null;
    const characters = [...event.key];
    return characters.length === 1 ? characters[0].codePointAt(0) : null;
  }

  screen.addEventListener("keydown", (event) => {
    const code = keyOf(event);
    if (code === null) return;
    event.preventDefault();
    pushKey(code);
  });

  // The phone's keyboard types into a field; each character goes on to the game.
  // A keyboard that composes (a phone's, or one with dead keys) hands the letter over once
  // the composition ends.
  function flushTyped() {
    for (const c of typeHere.value) pushKey(c.codePointAt(0));
    typeHere.value = "";
  }
  typeHere.addEventListener("input", (event) => {
    if (!event.isComposing) flushTyped();
  });
  typeHere.addEventListener("compositionend", flushTyped);
  typeHere.addEventListener("keydown", (event) => {
    const code = keyOf(event);
    if (code === null || !(event.key in named || event.key === "Tab")) return;
    event.preventDefault();
    pushKey(code);
  });

  function takeClicks(button) {
    button.addEventListener("click", () => {
      pushKey(named[button.dataset.key]);
      screen.focus();
    });
  }
  document.querySelectorAll("button[data-key]").forEach(takeClicks);
  // The buttons of the accented letters are those of the language in play, F1 on.
  const letterButtons = document.getElementById("letters");
  function showLetterButtons(letters) {
    letterButtons.replaceChildren();
    [...letters].forEach((letter, i) => {
      const button = document.createElement("button");
      button.type = "button";
      button.dataset.key = "F" + (i + 1);
      button.textContent = letter;
      takeClicks(button);
      letterButtons.appendChild(button);
    });
  }
  document.getElementById("leave").addEventListener("click", () => screen.blur());

  // Sound. Browsers start audio only after a gesture; until then sounds are dropped. The
  // gesture's own sounds (the first key's tone) come before the audio has started: they are
  // held, and played as soon as it has.
  let audio = null;
  let master = null;
  let muted = false;
  let voice = null;  // the oscillator now sounding, and where its last note ends
  let restTimer = 0;
  let held = null;  // the sounds handed over between the gesture and the start of the audio
  const MOST_HELD = 2000;
  function startAudio() {
    hint.hidden = true;
    if (audio) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
      held = null;
      return;
    }
    audio = new Context();
    if (testing) test.audioMadeAt = performance.now();
    master = audio.createGain();
    master.gain.value = muted ? 0 : VOLUME;
    master.connect(audio.destination);
    audio.resume().then(playHeld, () => { held = null; });
  }
  // The held sounds keep their spacing, moved on together so that the first starts now.
  // A sound that should have begun more than a second ago is left out: the audio was then
  // slow to be allowed, and the key it answered is long past.
  const HELD_PATIENCE_SECONDS = 1;
  function playHeld() {
    const nowSeconds = performance.now() / 1000;
    const sounds = (held || []).filter((s) => s.startSeconds >= nowSeconds - HELD_PATIENCE_SECONDS);
    held = null;
    if (sounds.length === 0) return;
    const lateSeconds = Math.max(0, nowSeconds - sounds[0].startSeconds);
    for (const s of sounds) schedule(s.startSeconds + lateSeconds, s.frequencyHz, s.durationSeconds);
  }
  // Opening the audio device takes longer than a frame: the gesture's own key is answered and
  // that answer drawn first. Its sounds are held from here on.
  function startAudioSoon() {
    if (audio || held) return;
    held = [];
    requestAnimationFrame(() => setTimeout(startAudio, 0));
  }
  document.addEventListener("keydown", startAudioSoon, { capture: true, once: true });
  document.addEventListener("pointerdown", startAudioSoon, { capture: true, once: true });
  muteButton.addEventListener("click", () => {
    muted = !muted;
    muteButton.textContent = muted ? "Sound off" : "Sound on";
    muteButton.setAttribute("aria-pressed", String(muted));
    if (master) master.gain.value = muted ? 0 : VOLUME;
    screen.focus();
  });

  function playSound(startSeconds, frequencyHz, durationSeconds) {
    if (testing) test.notes.push({ startSeconds, frequencyHz, durationSeconds });
    if (frequencyHz <= 0) return;
    if (held) {
      if (held.length < MOST_HELD) held.push({ startSeconds, frequencyHz, durationSeconds });
      return;
    }
    if (audio) schedule(startSeconds, frequencyHz, durationSeconds);
  }
  // A sound at its start on the page's clock, moved onto the audio clock. A note that begins
  // where the one before ends keeps the same oscillator, so the wave runs on without a break;
  // one that would begin before it ends (after held sounds were moved on) waits for it.
  function schedule(startSeconds, frequencyHz, durationSeconds) {
    if (audio.state === "suspended") audio.resume();
    const nowSeconds = performance.now() / 1000;
    const sounding = voice && voice.end > audio.currentTime;
    let at = Math.max(audio.currentTime, audio.currentTime + (startSeconds - nowSeconds));
    if (sounding) at = Math.max(at, voice.end);
    const end = at + durationSeconds;
    if (testing) {
      test.sounded.push({ frequencyHz, at, currentTime: audio.currentTime, state: audio.state, now: performance.now() });
    }
    if (sounding && Math.abs(voice.end - at) < 0.002) {
      voice.oscillator.frequency.setValueAtTime(frequencyHz, at);
      voice.oscillator.stop(end);
      voice.end = end;
    } else {
      const oscillator = audio.createOscillator();
      oscillator.type = "square";
      oscillator.frequency.setValueAtTime(frequencyHz, at);
      oscillator.connect(master);
      oscillator.start(at);
      oscillator.stop(end);
      voice = { oscillator, end };
    }
    // An idle audio device still wakes the processor: let it rest once everything has sounded.
    clearTimeout(restTimer);
    restTimer = setTimeout(() => {
      if (audio.state === "running") audio.suspend();
      voice = null;
    }, (end - audio.currentTime) * 1000 + AUDIO_REST_MS);
  }

  // The player's own list: its text goes to the game's word-file library, which answers with
  // the list's faults or with the records, which then stand in for the fetched word file.
  let ownWordFile = null;
  let restartRequested = false;
  let playAgainNow = null;  // resolves the Play again wait, when the game is over
  const listReport = document.getElementById("list-report");
  const gameWords = document.getElementById("game-words");
  function requestRestart() {
    keys.length = 0;
    if (playAgainNow) {
      playAgainNow();
      return;
    }
    restartRequested = true;
    if (keyWaiter) {
      const wake = keyWaiter;
      keyWaiter = null;
      wake();
    }
  }
  function reportLines(lines, cls) {
    listReport.replaceChildren();
    const list = document.createElement("ul");
    list.className = cls;
    for (const line of lines) {
      const item = document.createElement("li");
      item.textContent = line;
      list.appendChild(item);
    }
    listReport.appendChild(list);
  }
  // The library's report, one "line<TAB>message" a line, as the page shows it.
  function reportedLines(report) {
    return report.split("\n").filter((line) => line).map((line) => {
      const tab = line.indexOf("\t");
      const number = Number(line.slice(0, tab));
      return (number > 0 ? `line ${number}: ` : "") + line.slice(tab + 1);
    });
  }
  function showListFaults(report, faultCount) {
    const lines = reportedLines(report);
    const shown = lines.length < faultCount ? [`… and ${faultCount - lines.length} more`] : [];
    reportLines([`The list was not taken: ${faultCount} fault${faultCount === 1 ? "" : "s"}.`,
                 ...lines, ...shown], "faults");
  }
  function useOwnWordFile(records, entryCount, warnings) {
    ownWordFile = records;
    gameWords.hidden = false;
    const warned = reportedLines(warnings || "").map((line) => `Warning: ${line}`);
    reportLines([`Your list of ${entryCount} word${entryCount === 1 ? "" : "s"} is in play.`,
                 ...warned], "accepted");
    requestRestart();
    screen.focus();
  }
  async function loadOwnList(file) {
    if (!window.Module._kwLoadOwnList) {
      reportLines(["The game is still loading: try again in a moment."], "faults");
      return;
    }
    const bytes = new Uint8Array(await file.arrayBuffer());
    const at = Module._malloc(Math.max(bytes.length, 1));
    // Memory refused gives no place: the list is not copied over the game's own memory.
    if (!at) {
      reportLines(["The list was not taken: it is too large for the page's memory."], "faults");
      return;
    }
    Module.HEAPU8.set(bytes, at);
    try {
      Module._kwLoadOwnList(at, bytes.length);
    } finally {
      Module._free(at);
    }
  }
  const ownList = document.getElementById("own-list");
  ownList.addEventListener("change", () => {
    if (ownList.files.length > 0) loadOwnList(ownList.files[0]);
    ownList.value = "";
  });
  gameWords.addEventListener("click", () => {
    ownWordFile = null;
    gameWords.hidden = true;
    listReport.replaceChildren();
    requestRestart();
    screen.focus();
  });
  document.addEventListener("dragover", (event) => {
    event.preventDefault();
    document.body.classList.add("dropping");
  });
  document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
  document.addEventListener("drop", (event) => {
    event.preventDefault();
    document.body.classList.remove("dropping");
    const file = event.dataTransfer && event.dataTransfer.files[0];
    if (file) loadOwnList(file);
  });

  // The language menu lists the game's language sets; choosing one loads the page for it, as
  // the address's ?language= does.
  const languageMenu = document.getElementById("language");
  const languageNote = document.getElementById("language-note");
  function showLanguages(sets, chosen, unknown, letters) {
    showLetterButtons(letters);
    languageMenu.replaceChildren();
    const names = {};
    for (const line of sets.split("\n").filter((l) => l)) {
      const [code, name] = line.split("\t");
      names[code] = name;
      const option = document.createElement("option");
      option.value = code;
      option.textContent = name;
      option.selected = code === chosen;
      languageMenu.appendChild(option);
    }
    languageNote.hidden = !unknown;
    languageNote.textContent = unknown
      ? `The game has no language "${unknown}": playing ${names[chosen]}.`
      : "";
  }
  languageMenu.addEventListener("change", () => {
    const address = new URL(location.href);
    address.searchParams.set("language", languageMenu.value);
    location.assign(address.href);
  });

  // The learner's record: each finished word, with the same fields as the terminal's SQLite
  // record, in the page's IndexedDB. The database is opened as the page loads, so that the
  // game rarely waits for it. Whatever the browser refuses (private mode, blocked storage, a
  // full disk) is said after the game, and the game plays the same.
  const RECORD_DATABASE = "kalderwinkle-record";
  const RECORD_WORDS = "finished_word";
  // The schema's version; upgrades[v] brings a record from version v to v + 1.
  const RECORD_UPGRADES = [
    (db) => {
      const words = db.createObjectStore(RECORD_WORDS, { keyPath: "id", autoIncrement: true });
      words.createIndex("by_language", "language");
      words.createIndex("by_word", ["language", "word"]);
    },
  ];
  // The storage answers in milliseconds; past this the game goes on without it.
  const RECORD_PATIENCE_MS = 3000;
  const errorName = (error) => (error && error.name) || "no reason given";
  const patience = (promise, timedOut) => Promise.race([
    promise, new Promise((resolve) => setTimeout(() => resolve(timedOut), RECORD_PATIENCE_MS))]);

  function openRecordDatabase() {
    return new Promise((resolve) => {
      let request;
      try {
        if (!window.indexedDB) {
          resolve({ failure: "this browser gives the page no storage" });
          return;
        }
        request = indexedDB.open(RECORD_DATABASE, RECORD_UPGRADES.length);
      } catch (error) {
        resolve({ failure: `the browser refused the page its storage (${errorName(error)})` });
        return;
      }
      request.onupgradeneeded = (event) => {
        for (let v = event.oldVersion; v < RECORD_UPGRADES.length; ++v) RECORD_UPGRADES[v](request.result);
      };
      request.onsuccess = () => {
        const db = request.result;
        // Another page of the game that wants a newer schema goes first; this one's later
        // words then fail and say so.
        db.onversionchange = () => db.close();
        resolve({ db });
      };
      request.onerror = () => {
        resolve({ failure: `the browser's storage could not be opened (${errorName(request.error)})` });
      };
    });
  }
  const recordDatabase = openRecordDatabase();

  // The game now being played: its language, what it has handed over, and the first thing the
  // storage could not do. Its writes wait for the database, but the game waits for it only to
  // read the history (for the review) and once it has ended (for the summary).
  const RECORD_LATE = { failure: "the browser's storage did not answer" };
  let recordGame = null;
  function recordBegin(language) {
    const game = { language, db: null, kept: 0, failure: "", pending: new Set() };
    game.ready = patience(recordDatabase, RECORD_LATE).then((opened) => {
      if (opened.failure) game.failure = opened.failure;
      else game.db = opened.db;
    });
    game.pending.add(game.ready);
    recordGame = game;
  }
  function historyOf(db, language) {
    return new Promise((resolve) => {
      try {
        const request = db.transaction(RECORD_WORDS, "readonly").objectStore(RECORD_WORDS)
          .index("by_language").getAll(IDBKeyRange.only(language));
        request.onsuccess = () => resolve(request.result);
        request.onerror = () => resolve([]);
      } catch (error) {
        resolve([]);
      }
    });
  }
  // The language's finishes, oldest first, one "word<TAB>outcome<TAB>seconds<TAB>misses" a
  // line: the review grades a solved word by its misses, and a row without a count has none. A
  // record that cannot be read gives none, as in the terminal; a row not of the game's shape is
  // passed over.
  async function recordHistory() {
    const game = recordGame;
    await game.ready;
    if (!game.db) return "";
    const rows = await patience(historyOf(game.db, game.language), []);
    const lines = [];
    for (const row of rows) {
      const seconds = Math.floor(Date.parse(row.finished_at) / 1000);
      if (typeof row.word !== "string" || /[\t\n]/.test(row.word) || !Number.isFinite(seconds) ||
          (row.outcome !== "solved" && row.outcome !== "lost")) continue;
      const misses = Number.isSafeInteger(row.misses) && row.misses > 0 ? row.misses : 0;
      lines.push(`${row.word}\t${row.outcome}\t${seconds}\t${misses}`);
    }
    return lines.join("\n");
  }
  // Written as the word ends, while the next is set up, in the order the words ended; after a
  // failure nothing more is written in this game, as in the terminal.
  function writeRow(game, row) {
    return new Promise((resolve) => {
      if (!game.db || game.failure) {
        resolve();
        return;
      }
      const fail = (error) => {
        if (!game.failure) {
          game.failure = errorName(error) === "QuotaExceededError"
            ? "the browser's storage for the page is full"
            : `the browser's storage could not be written (${errorName(error)})`;
        }
        resolve();
      };
      try {
        // A word kept is on the disk before it counts, as the terminal's synchronous writes.
        const transaction = game.db.transaction(RECORD_WORDS, "readwrite", { durability: "strict" });
        transaction.objectStore(RECORD_WORDS).add(row);
        transaction.oncomplete = () => {
          game.kept += 1;
          resolve();
        };
        transaction.onabort = () => fail(transaction.error);
      } catch (error) {
        fail(error);
      }
    });
  }
  function recordAdd(row) {
    const game = recordGame;
    const written = game.ready.then(() => writeRow(game, row));
    game.pending.add(written);
    written.then(() => game.pending.delete(written));
  }
  async function recordSettle() {
    const game = recordGame;
    const answered = await patience(Promise.all([...game.pending]).then(() => true), false);
    if (!answered && !game.failure) game.failure = RECORD_LATE.failure;
  }

  // The review: the draw favours the words missed before. ?review=1 turns it on, as --review
  // does in the terminal. The toggle starts the game in play again with it; at "Play again"
  // it is taken by the next game.
  const reviewToggle = document.getElementById("review");
  const reviewAsked = params.get("review");
  reviewToggle.checked = reviewAsked !== null && !/^(0|off|false|no)$/i.test(reviewAsked);
  reviewToggle.addEventListener("change", () => {
    const address = new URL(location.href);
    if (reviewToggle.checked) address.searchParams.set("review", "1");
    else address.searchParams.delete("review");
    history.replaceState(null, "", address.href);
    if (gameRunning) {
      requestRestart();
      screen.focus();
    }
  });

  // The game plays at most 32,767 records of 33 bytes; what follows them in a longer file is
  // never read, as in the terminal.
  const WORD_FILE_MOST_BYTES = 32767 * 33 + 32;
  // The response's first bytes, at most so many: the rest is not fetched at all.
  async function firstBytes(response, most) {
    if (!response.body) return new Uint8Array(await response.arrayBuffer()).slice(0, most);
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.length;
      if (length >= most) {
        reader.cancel().catch(() => {});
        break;
      }
    }
    const bytes = new Uint8Array(Math.min(length, most));
    let at = 0;
    for (const chunk of chunks) {
      const part = chunk.subarray(0, bytes.length - at);
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // The word file is fetched afresh each time, so a retry after the file is put in place works
  // and a replaced file changes the words. A web page in its place (a server's page for a
  // missing file, or its error page) is no word file: the file is not there.
  async function fetchFile(name) {
    const answer = await fetchFileBytes(name);
    resumed();
    return answer;
  }
  async function fetchFileBytes(name) {
    if (ownWordFile) return { bytes: ownWordFile };
    let response;
    try {
      response = await fetch(name, { cache: "no-store" });
    } catch (e) {
      return { failure: 3 };
    }
    if (response.status === 404 || response.status === 410) return { failure: 1 };
    if (response.status === 401 || response.status === 403) return { failure: 2 };
    if (!response.ok) return { failure: 4 };
    if (/^\s*text\/html\s*(;|$)/i.test(response.headers.get("Content-Type") || "")) {
      response.body?.cancel().catch(() => {});
      return { failure: 1 };
    }
    try {
      return { bytes: await firstBytes(response, WORD_FILE_MOST_BYTES) };
    } catch (e) {
      return { failure: 3 };
    }
  }

  // How long the game may run before it hands the browser a turn (Module.kwPage.giveTurn),
  // counted from its last wait. A phone four times slower than a desktop turns these
  // milliseconds into a task of some 30, under the 50 that hold a page's input up.
  const TURN_MS = 8;
  let runningSince = performance.now();
  const resumed = () => {
    runningSince = performance.now();
  };
  const ranLong = () => performance.now() - runningSince > TURN_MS;
  // A message to itself runs as the next task, with none of the delay of a timer.
  const turns = new MessageChannel();
  const turnsWaiting = [];
  turns.port1.onmessage = () => {
    resumed();
    turnsWaiting.shift()();
  };
  function giveTurn() {
    return new Promise((resolve) => {
      turnsWaiting.push(resolve);
      turns.port2.postMessage(0);
    });
  }

  // A wait of negative length lasts until a key comes.
  function wait(milliseconds, wakeOnKey) {
    return new Promise((resolve) => {
      const timer = milliseconds < 0 ? 0 : setTimeout(() => {
        if (keyWaiter === wake) keyWaiter = null;
        resumed();
        resolve();
      }, milliseconds);
      const wake = () => {
        clearTimeout(timer);
        resumed();
        resolve();
      };
      if (wakeOnKey) {
        if (keys.length > 0) return wake();
        keyWaiter = wake;
      }
    });
  }

  // What the game says for a screen reader, in the live region: one paragraph a sentence, the
  // game's words in elements that carry their language. Only text is set, never markup, for
  // the words and clues come from word files and players' lists. The last few sentences stay,
  // so that those said in quick succession are all read.
  const spoken = document.getElementById("spoken");
  const SPOKEN_KEPT = 4;
  function announce(parts) {
    const sentence = document.createElement("p");
    for (const { text, language } of parts) {
      if (/^[a-z]{2,3}$/.test(language)) {
        const word = document.createElement("span");
        word.lang = language;
        word.textContent = text;
        sentence.appendChild(word);
      } else {
        sentence.appendChild(document.createTextNode(text));
      }
    }
    spoken.appendChild(sentence);
    while (spoken.childElementCount > SPOKEN_KEPT) spoken.firstElementChild.remove();
  }

  function setRow(row, markup) {
    rows[row - 1].innerHTML = markup;
    updateBlinking();
    if (testing) {
      test.rowChanges += 1;
      test.lastRowChange = performance.now();
      if (!test.firstPleaseWait && markup.includes("PLEASE")) test.firstPleaseWait = test.lastRowChange;
    }
  }

  // After the closing screen's last key: the keyboard is the page's again, until Play again.
  function gameOver(failure, summary) {
    gameRunning = false;
    keys.length = 0;
    if (testing) test.gamesOver += 1;
    failureText.hidden = !failure;
    failureText.textContent = failure ? "The game stopped: " + failure + "." : "";
    summaryText.hidden = !summary;
    summaryText.textContent = summary || "";
    over.hidden = false;
    playAgain.focus();
    return new Promise((resolve) => {
      const again = () => {
        playAgain.removeEventListener("click", again);
        playAgainNow = null;
        over.hidden = true;
        gameRunning = true;
        screen.focus();
        resolve();
      };
      playAgainNow = again;
      playAgain.addEventListener("click", again);
    });
  }

  // The seed when the address gives none (?seed= is read by the game itself).
  function randomSeed() {
    return Date.now() % 4294967296;
  }

  window.Module = {
    kwPage: {
      setRow, announce, wait, fetchFile, ranLong, giveTurn, playSound, gameOver, randomSeed, showListFaults, useOwnWordFile,
      showLanguages, recordBegin, recordHistory, recordAdd, recordSettle,
      recordWordsKept: () => recordGame.kept,
      recordFailure: () => recordGame.failure,
      reviewWanted: () => reviewToggle.checked,
      restartRequested: () => restartRequested,
      takeRestartRequest: () => {
        const was = restartRequested;
        restartRequested = false;
        return was;
      },
      takeKey: () => (keys.length > 0 ? keys.shift() : -1),
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    onAbort: (what) => gameOver(String(what)),
  };
  // Focus wants the page laid out; asked for once the page is parsed, it holds nothing up.
  document.addEventListener("DOMContentLoaded", () => screen.focus({ preventScroll: true }));

  // The offline copy and the storage that keeps it. Both are asked for once the page has
  // loaded, so that neither competes with the first screen. A browser that may clear the page's
  // storage under pressure is said so once: the learner's record lives there too.
  window.addEventListener("load", () => {
    if ("serviceWorker" in navigator && /^https?:$/.test(location.protocol)) {
      navigator.serviceWorker.register("service-worker.js").catch((e) => {
        if (testing) test.serviceWorkerFailure = String(e);
      });
    }
    const storage = navigator.storage;
    if (storage && storage.persist && storage.persisted) {
      storage.persisted()
        .then((already) => already || storage.persist())
        .then((kept) => {
          if (testing) test.storagePersisted = kept;
          if (!kept) {
            storageNote.textContent = "This browser keeps the record and the offline copy only " +
              "while it has room: it did not grant this page lasting storage.";
            storageNote.hidden = false;
          }
        })
        .catch(() => undefined);
    }
  });
})();
