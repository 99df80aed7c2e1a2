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
  const test = { notes: [], sounded: [], rowChanges: 0, lastRowChange: 0, gamesOver: 0, speech: [] };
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
    if (muted) stopSpeaking();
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

  // Speech: each finished word said by one of the browser's own voices, a local one whose
  // language is the game's, after the word's own notes. Nothing is shipped for it: where the
  // browser has no such voice the toggle is shown disabled with the reason. The toggle is
  // remembered by the page, and ?speak=1 turns it on.
  const SPEAK_KEY = "kalderwinkle-speak";
  // A voice that never says it has ended holds the game at most this long.
  const SPEECH_LONGEST_MS = 8000;
  const speakToggle = document.getElementById("speak");
  const sayAgain = document.getElementById("say-again");
  const speakNote = document.getElementById("speak-note");
  const speakAsked = params.get("speak");
  let speakRemembered = null;
  try {
    speakRemembered = localStorage.getItem(SPEAK_KEY);
  } catch (error) {
    // Storage refused: the toggle is not remembered, and works all the same.
  }
  speakToggle.checked = speakAsked !== null
    ? !/^(0|off|false|no)$/i.test(speakAsked)
    : speakRemembered === "1";
  speakToggle.addEventListener("change", () => {
    try {
      localStorage.setItem(SPEAK_KEY, speakToggle.checked ? "1" : "0");
    } catch (error) {
      // As above.
    }
    if (!speakToggle.checked) stopSpeaking();
    screen.focus();
  });
  let speechLanguage = "";
  let speechLanguageName = "";
  let speechVoice = null;
  let lastSaid = "";
  let speechTimer = 0;   // the word waiting for its start time
  let utterance = null;  // the word being said
  let speechGuard = 0;
  function chooseVoice() {
    const synthesis = window.speechSynthesis;
    const voices = synthesis ? synthesis.getVoices() : [];
    const code = speechLanguage.toLowerCase();
    // Of the local voices of the language, the one of the language's own country first (France's
    // French, Spain's Spanish), and a voice's plain form before its variants.
    const rank = (v) => {
      const lang = v.lang.toLowerCase().replace("_", "-");
      return (lang === code || lang === `${code}-${code}` ? 0 : 2) + (v.name.includes("+") ? 1 : 0);
    };
    speechVoice = voices.filter((v) => v.localService && v.lang.toLowerCase().startsWith(code))
      .reduce((best, v) => (best === null || rank(v) < rank(best) ? v : best), null);
    const reason = speechVoice ? "" : `No ${speechLanguageName} voice in this browser`;
    speakToggle.disabled = !speechVoice;
    speakToggle.parentElement.title = reason;
    speakNote.textContent = reason;
    speakNote.hidden = !reason;
    sayAgain.disabled = !speechVoice || !lastSaid;
  }
  if (window.speechSynthesis) speechSynthesis.addEventListener("voiceschanged", chooseVoice);
  function speechEnded(which) {
    if (utterance !== which) return;
    clearTimeout(speechGuard);
    utterance = null;
  }
  function speakNow(text) {
    if (!speechVoice) return;
    speechSynthesis.cancel();
    const said = new SpeechSynthesisUtterance(text);
    said.voice = speechVoice;
    said.lang = speechVoice.lang;
    const log = (event) => {
      if (testing) test.speech.push({ event, text, lang: said.lang, at: performance.now() });
    };
    said.onstart = () => log("start");
    said.onend = () => {
      log("end");
      speechEnded(said);
    };
    said.onerror = () => {
      log("error");
      speechEnded(said);
    };
    utterance = said;
    clearTimeout(speechGuard);
    speechGuard = setTimeout(() => speechEnded(said), SPEECH_LONGEST_MS);
    speechSynthesis.speak(said);
  }
  // A word from the game, to be said from startSeconds on the page's clock; false when nothing
  // will be said, and the game then waits for nothing.
  function say(text, language, startSeconds) {
    lastSaid = text;
    sayAgain.disabled = !speechVoice;
    if (!speakToggle.checked || !speechVoice || muted || language !== speechLanguage) return false;
    clearTimeout(speechTimer);
    speechTimer = setTimeout(() => {
      speechTimer = 0;
      speakNow(text);
    }, Math.max(0, startSeconds * 1000 - performance.now()));
    return true;
  }
  function stopSpeaking() {
    clearTimeout(speechTimer);
    speechTimer = 0;
    if (utterance) {
      const was = utterance;
      speechEnded(was);
      speechSynthesis.cancel();
    }
  }
  sayAgain.addEventListener("click", () => {
    if (lastSaid) speakNow(lastSaid);
    screen.focus();
  });

  // The player's own list: its text goes to the game's word-file library, which answers with
  // the list's faults or with the records, which then stand in for the fetched word file. A
  // list picked, dropped or linked (?list=) is kept in the record's database for the language
  // it is played in, so that a reload, or a change of language and back, plays it again, until
  // "Back to the game's words".
  let ownWordFile = null;
  let ownList = null;          // { name, entryCount } of the list in play
  let listOffered = null;      // the list being checked: { name, bytes, restart, address }
  let restartRequested = false;
  let playAgainNow = null;  // resolves the Play again wait, when the game is over
  let currentLanguage = "";
  let languageNames = {};
  const listReport = document.getElementById("list-report");
  const listInPlayText = document.getElementById("list-in-play");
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
  // Every text here may come from a list or an address: it is set as text, never as markup.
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
  const plural = (n, word) => `${n} ${word}${n === 1 ? "" : "s"}`;
  function showListInPlay() {
    const language = languageNames[currentLanguage] || currentLanguage;
    listInPlayText.textContent = ownList
      ? `In play: the list “${ownList.name}”, ${plural(ownList.entryCount, "word")}, in ${language}.`
      : `In play: the game's own words, in ${language}.`;
    gameWords.hidden = !ownList;
    if (testing) test.listInPlay = ownList ? { ...ownList } : null;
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
    const which = listOffered ? `The list “${listOffered.name}” was not taken` : "The list was not taken";
    reportLines([`${which}: ${plural(faultCount, "fault")}.`, ...lines, ...shown], "faults");
  }
  function useOwnWordFile(records, entryCount, warnings) {
    const offered = listOffered || { name: "your list", restart: true };
    ownWordFile = records;
    ownList = { name: offered.name, entryCount };
    const warned = reportedLines(warnings || "").map((line) => `Warning: ${line}`);
    reportLines([`The list “${offered.name}” of ${plural(entryCount, "word")} is in play.`, ...warned],
                "accepted");
    showListInPlay();
    if (offered.bytes) keepList(currentLanguage, offered.name, offered.bytes);
    if (offered.restart) {
      requestRestart();
      screen.focus();
    }
  }
  // The list's bytes through the same checks as every list; true when it was taken.
  function offerList(name, bytes, restart) {
    if (!window.Module._kwLoadOwnList) {
      reportLines(["The game is still loading: try again in a moment."], "faults");
      return false;
    }
    listOffered = { name, bytes, restart };
    const at = Module._malloc(Math.max(bytes.length, 1));
    // Memory refused gives no place: the list is not copied over the game's own memory.
    if (!at) {
      reportLines(["The list was not taken: it is too large for the page's memory."], "faults");
      return;
    }
    Module.HEAPU8.set(bytes, at);
    const before = ownWordFile;
    try {
      Module._kwLoadOwnList(at, bytes.length);
    } finally {
      Module._free(at);
      listOffered = null;
    }
    return ownWordFile !== before;
  }
  async function loadOwnList(file) {
    offerList(file.name || "your list", new Uint8Array(await file.arrayBuffer()), true);
  }
  const ownListPicker = document.getElementById("own-list");
  ownListPicker.addEventListener("change", () => {
    if (ownListPicker.files.length > 0) loadOwnList(ownListPicker.files[0]);
    ownListPicker.value = "";
  });
  gameWords.addEventListener("click", () => {
    ownWordFile = null;
    ownList = null;
    listReport.replaceChildren();
    forgetList(currentLanguage);
    // A reload must not fetch the linked list again.
    const address = new URL(location.href);
    if (address.searchParams.has("list")) {
      address.searchParams.delete("list");
      history.replaceState(null, "", address.href);
    }
    showListInPlay();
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

  // The list's name from its address: the file's name, else the whole address.
  function listNameOf(address) {
    const last = address.pathname.split("/").filter((part) => part).pop();
    if (!last) return address.href;
    try {
      return decodeURIComponent(last);
    } catch (e) {
      return last;
    }
  }
  // ?list=ADDRESS: the list fetched (a relative address is read beside the page). What fails is
  // said; a list of the same name kept from an earlier visit is played instead when the network
  // is what failed, so that a class's link still plays offline.
  async function fetchLinkedList(link) {
    let address;
    try {
      address = new URL(link, location.href);
    } catch (e) {
      return { failure: `The list's address “${link}” is not an address.` };
    }
    const name = listNameOf(address);
    const failed = (why) => ({ name, failure: `The list “${name}” could not be fetched from ${address.href}: ${why}.` });
    let response;
    try {
      response = await fetch(address.href, { cache: "no-store" });
    } catch (e) {
      return { ...failed("the network failed, or its server does not let this page read it"), offline: true };
    }
    if (!response.ok) return failed(`the server answered ${response.status}${response.statusText ? " " + response.statusText : ""}`);
    try {
      return { name, bytes: new Uint8Array(await response.arrayBuffer()) };
    } catch (e) {
      return { ...failed("the transfer broke off"), offline: true };
    }
  }
  // Once, before the first game: the linked list, else the one kept for the language.
  let startupList = null;
  async function chooseStartupList() {
    const link = params.get("list");
    const kept = await readKeptList(currentLanguage);
    if (link !== null) {
      const fetched = await fetchLinkedList(link);
      if (fetched.bytes) {
        offerList(fetched.name, fetched.bytes, false);
        return;
      }
      if (fetched.offline && kept && kept.name === fetched.name && offerList(kept.name, kept.bytes, false)) {
        reportLines([fetched.failure, `Playing the copy of “${kept.name}” kept from before.`], "accepted");
        return;
      }
      reportLines([fetched.failure, "Playing the game's own words."], "faults");
      return;
    }
    if (kept && !offerList(kept.name, kept.bytes, false)) forgetList(currentLanguage);
  }
  // The name of the list the next game plays, for its record; empty for the game's own words.
  async function listInPlay() {
    if (!startupList) startupList = chooseStartupList().catch(() => undefined);
    await startupList;
    showListInPlay();
    return ownList ? ownList.name : "";
  }

  // The language menu lists the game's language sets; choosing one loads the page for it, as
  // the address's ?language= does.
  const languageMenu = document.getElementById("language");
  const languageNote = document.getElementById("language-note");
  function showLanguages(sets, chosen, unknown, letters) {
    showLetterButtons(letters);
    languageMenu.replaceChildren();
    const names = {};
    languageNames = names;
    currentLanguage = chosen;
    for (const line of sets.split("\n").filter((l) => l)) {
      const [code, name] = line.split("\t");
      names[code] = name;
      const option = document.createElement("option");
      option.value = code;
      option.textContent = name;
      option.selected = code === chosen;
      languageMenu.appendChild(option);
    }
    speechLanguage = chosen;
    speechLanguageName = names[chosen];
    chooseVoice();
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
  const RECORD_LISTS = "kept_list";
  // The schema's version; upgrades[v] brings a record from version v to v + 1.
  const RECORD_UPGRADES = [
    (db) => {
      const words = db.createObjectStore(RECORD_WORDS, { keyPath: "id", autoIncrement: true });
      words.createIndex("by_language", "language");
      words.createIndex("by_word", ["language", "word"]);
    },
    // The list kept for each language: its name and its bytes, as they were taken.
    (db) => {
      db.createObjectStore(RECORD_LISTS, { keyPath: "language" });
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

  // The kept lists. Storage that fails only means the list is not kept: it is played all the
  // same, and nothing is said beyond the record's own notes.
  function listStore(mode, act) {
    return patience(recordDatabase.then((opened) => new Promise((resolve) => {
      if (!opened.db) {
        resolve(null);
        return;
      }
      try {
        const transaction = opened.db.transaction(RECORD_LISTS, mode);
        const request = act(transaction.objectStore(RECORD_LISTS));
        transaction.oncomplete = () => resolve(request.result);
        transaction.onabort = () => resolve(null);
      } catch (error) {
        resolve(null);
      }
    })), null);
  }
  async function readKeptList(language) {
    const kept = await listStore("readonly", (store) => store.get(language));
    if (!kept || typeof kept.name !== "string" || !(kept.bytes instanceof Uint8Array)) return null;
    return kept;
  }
  function keepList(language, name, bytes) {
    return listStore("readwrite", (store) => store.put({ language, name, bytes }));
  }
  function forgetList(language) {
    return listStore("readwrite", (store) => store.delete(language));
  }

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

  // The record as CSV, written and read by the game's own code (as --stats --csv does in the
  // terminal): "Download my record" writes every finished word, "Bring my record along" adds
  // the rows of such a file that the record does not hold yet, or changes nothing at all.
  const recordReport = document.getElementById("record-report");
  let csvAnswered = null;
  function csvAnswer(bytes, failed) {
    csvAnswered = { bytes, failed };
  }
  function callCsv(exported, bytes) {
    const at = Module._malloc(Math.max(bytes.length, 1));
    Module.HEAPU8.set(bytes, at);
    csvAnswered = null;
    try {
      Module[exported](at, bytes.length);
    } finally {
      Module._free(at);
    }
    return csvAnswered;
  }
  const RECORD_FIELDS = ["finished_at", "language", "list", "word", "clue", "outcome", "word_score", "misses"];
  // A row of the database as the file's eight texts; a field the page never wrote is empty.
  function fieldsOf(row) {
    return RECORD_FIELDS.map((name) => {
      const value = row[name];
      return (value === undefined || value === null ? "" : String(value)).replace(/\0/g, "\uFFFD");
    });
  }
  // Two rows are the same when every field is: the score as the game's float.
  function rowKey(row) {
    return JSON.stringify(RECORD_FIELDS.map((name) => {
      const value = row[name] === undefined || row[name] === null ? "" : row[name];
      return name === "word_score" ? Math.fround(Number(value)) : name === "misses" ? Number(value) : String(value);
    }));
  }
  function showRecordReport(text, cls) {
    recordReport.replaceChildren();
    const line = document.createElement("p");
    line.className = cls;
    line.textContent = text;
    recordReport.appendChild(line);
  }
  function allRows(db) {
    return new Promise((resolve, reject) => {
      const request = db.transaction(RECORD_WORDS, "readonly").objectStore(RECORD_WORDS).getAll();
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }
  async function recordAsCsv() {
    const { bytes, count } = await recordFields();
    return { text: new TextDecoder().decode(callCsv("_kwWriteRecordCsv", bytes).bytes), count };
  }
  document.getElementById("download-record").addEventListener("click", async () => {
    if (!window.Module._kwWriteRecordCsv) {
      showRecordReport("The game is still loading: try again in a moment.", "faults");
      return;
    }
    try {
      const { text, count } = await recordAsCsv();
      if (testing) test.downloadedCsv = text;
      const link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([text], { type: "text/csv;charset=utf-8" }));
      link.download = "kalderwinkle-record.csv";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
      showRecordReport(`The record of ${plural(count, "finished word")} was downloaded.`, "accepted");
    } catch (error) {
      showRecordReport(`The record could not be read: ${error.message || errorName(error)}.`, "faults");
    }
  });
  async function bringRecordAlong(file) {
    if (!window.Module._kwReadRecordCsv) {
      showRecordReport("The game is still loading: try again in a moment.", "faults");
      return;
    }
    const answer = callCsv("_kwReadRecordCsv", new Uint8Array(await file.arrayBuffer()));
    if (answer.failed) {
      showRecordReport(`Nothing was added from “${file.name}”: ${new TextDecoder().decode(answer.bytes)}.`, "faults");
      return;
    }
    const fields = new TextDecoder().decode(answer.bytes).split("\0");
    const rows = [];
    for (let at = 0; at + RECORD_FIELDS.length <= fields.length; at += RECORD_FIELDS.length) {
      const row = {};
      RECORD_FIELDS.forEach((name, i) => { row[name] = fields[at + i]; });
      row.word_score = Number(row.word_score);
      row.misses = Number(row.misses);
      rows.push(row);
    }
    const opened = await patience(recordDatabase, RECORD_LATE);
    if (!opened.db) {
      showRecordReport(`Nothing was added: ${opened.failure}.`, "faults");
      return;
    }
    // One transaction: every new row is added, or none is.
    const added = await new Promise((resolve) => {
      let count = 0;
      try {
        const transaction = opened.db.transaction(RECORD_WORDS, "readwrite", { durability: "strict" });
        const store = transaction.objectStore(RECORD_WORDS);
        const request = store.getAll();
        request.onsuccess = () => {
          const held = new Set(request.result.map(rowKey));
          for (const row of rows) {
            const key = rowKey(row);
            if (held.has(key)) continue;
            held.add(key);
            store.add(row);
            count += 1;
          }
        };
        transaction.oncomplete = () => resolve({ count });
        transaction.onabort = () => resolve({ failure: errorName(transaction.error) });
      } catch (error) {
        resolve({ failure: errorName(error) });
      }
    });
    if (added.failure) {
      showRecordReport(`Nothing was added: the browser's storage refused it (${added.failure}).`, "faults");
      return;
    }
    const held = rows.length - added.count;
    showRecordReport(`${plural(added.count, "finished word")} added from “${file.name}”; ` +
                     `${held} ${held === 1 ? "was" : "were"} held already.`, "accepted");
  }
  const importPicker = document.getElementById("import-record");
  importPicker.addEventListener("change", () => {
    if (importPicker.files.length > 0) bringRecordAlong(importPicker.files[0]);
    importPicker.value = "";
  });

  // Progress: the figures and charts of --stats, made by the game's own code from every row of
  // the record, and drawn here as SVG from their values.
  const progressButton = document.getElementById("show-progress");
  const progressView = document.getElementById("progress");
  const SVG = "http://www.w3.org/2000/svg";
  function svgElement(name, attributes, text) {
    const element = document.createElementNS(SVG, name);
    for (const [key, value] of Object.entries(attributes)) element.setAttribute(key, String(value));
    if (text !== undefined) element.textContent = text;
    return element;
  }
  function htmlElement(name, text, cls) {
    const element = document.createElement(name);
    if (text !== undefined) element.textContent = text;
    if (cls) element.className = cls;
    return element;
  }
  // Bars over a labelled axis: one a value, from 0 to `top`; a bar marked `played` with no
  // height still shows, as the terminal's axis marks a day played at 0%.
  function barChart(values, top, labels, describe, cls, chartClass) {
    const width = 300;
    const height = 110;
    const left = 22;
    const bottom = 96;
    const chartHeight = 86;
    const step = (width - left - 4) / values.length;
    const svg = svgElement("svg", { viewBox: `0 0 ${width} ${height}`, role: "img", "aria-label": describe,
                                    class: chartClass });
    svg.appendChild(svgElement("line", { x1: left, y1: bottom, x2: width - 2, y2: bottom, class: "axis" }));
    svg.appendChild(svgElement("line", { x1: left, y1: bottom - chartHeight, x2: left, y2: bottom, class: "axis" }));
    for (const mark of [0, top / 2, top]) {
      const y = bottom - (mark / top) * chartHeight;
      svg.appendChild(svgElement("text", { x: left - 3, y: y + 2.5, "text-anchor": "end" }, String(Math.round(mark))));
    }
    values.forEach((entry, i) => {
      const x = left + i * step + step * 0.15;
      const h = top > 0 ? Math.max(0, Math.min(1, entry.value / top)) * chartHeight : 0;
      const data = { "data-value": entry.value, "data-day": entry.day || "" };
      if (entry.played && h < 1) {
        svg.appendChild(svgElement("rect", { x, y: bottom - 1.5, width: step * 0.7, height: 1.5, class: "played", ...data }));
      } else if (h > 0) {
        svg.appendChild(svgElement("rect", { x, y: bottom - h, width: step * 0.7, height: h, class: cls, ...data }));
      }
      if (entry.label !== undefined && entry.value > 0) {
        svg.appendChild(svgElement("text", { x: x + step * 0.35, y: bottom - h - 2, "text-anchor": "middle" }, entry.label));
      }
    });
    svg.appendChild(svgElement("text", { x: left, y: height - 3 }, labels[0]));
    svg.appendChild(svgElement("text", { x: width - 2, y: height - 3, "text-anchor": "end" }, labels[1]));
    return svg;
  }
  const solvedShare = (figures) => (figures.finished === 0 ? 0 : Math.floor(figures.solved * 100 / figures.finished));
  const countsLine = (figures) => `${plural(figures.wordsSeen, "word")} seen, ${figures.finished} finished, ` +
    `${solvedShare(figures)}% solved.`;
  function showProgress(figures) {
    progressView.replaceChildren();
    if (figures.languages.length === 0) {
      progressView.appendChild(htmlElement("p", "The record holds no finished word yet."));
      return;
    }
    for (const language of figures.languages) {
      const block = htmlElement("section");
      block.className = "progress-language";
      block.appendChild(htmlElement("h3", `${language.name}: ${countsLine(language)}`));
      if (language.lists.length > 0) {
        const lists = htmlElement("ul");
        for (const list of language.lists) lists.appendChild(htmlElement("li", `List “${list.name}”: ${countsLine(list)}`));
        block.appendChild(lists);
      }
      if (language.mostMissed.length > 0) {
        block.appendChild(htmlElement("p", "Most missed:"));
        const missed = htmlElement("ol");
        for (const word of language.mostMissed) {
          const item = htmlElement("li");
          const shown = htmlElement("span", word.word);
          shown.lang = language.code;
          item.append(shown, `${word.clue ? " — " + word.clue : ""}: lost ${word.lost} of ${word.finished}`);
          missed.appendChild(item);
        }
        block.appendChild(missed);
      }
      const days = language.days;
      if (days.some((day) => day.finished > 0)) {
        block.appendChild(htmlElement("p", `GAME% per day, the last ${days.length} days:`));
        block.appendChild(barChart(
          days.map((day) => ({ value: day.finished > 0 ? day.score : 0, played: day.finished > 0, day: day.day })), 100,
          [days[0].day.slice(5), days[days.length - 1].day.slice(5)],
          `GAME% per day from ${days[0].day} to ${days[days.length - 1].day}: ` +
            days.filter((day) => day.finished > 0).map((day) => `${day.day} ${day.score.toFixed(1)}%`).join(", "),
          "bar", "days"));
      } else {
        block.appendChild(htmlElement("p", `No word finished in the last ${days.length} days.`));
      }
      if (language.review) {
        const review = language.review;
        block.appendChild(htmlElement("p", `Due now: ${review.dueNow}. Learned: ${review.learned}. ` +
          `Expected recall today: ${review.recall.toFixed(0)}%.`));
        if (review.dueOnDay.length > 0) {
          const top = Math.max(1, ...review.dueOnDay);
          block.appendChild(htmlElement("p", `Reviews due, the next ${review.dueOnDay.length} days:`));
          block.appendChild(barChart(review.dueOnDay.map((n) => ({ value: n, label: String(n) })), top,
            ["today", `+${review.dueOnDay.length - 1} days`],
            `Reviews due on each of the next ${review.dueOnDay.length} days, today first: ${review.dueOnDay.join(", ")}`,
            "due", "forecast"));
        }
      }
      progressView.appendChild(block);
    }
  }
  async function recordFields() {
    const opened = await patience(recordDatabase, RECORD_LATE);
    if (!opened.db) throw new Error(opened.failure);
    const rows = await allRows(opened.db);
    const encoder = new TextEncoder();
    const parts = [];
    for (const row of rows) for (const field of fieldsOf(row)) parts.push(encoder.encode(field + "\0"));
    const bytes = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return { bytes, count: rows.length };
  }
  async function refreshProgress() {
    if (!window.Module._kwRecordProgress) {
      progressView.replaceChildren(htmlElement("p", "The game is still loading: try again in a moment.", "faults"));
      return;
    }
    try {
      const { bytes } = await recordFields();
      const answer = callCsv("_kwRecordProgress", bytes);
      const figures = JSON.parse(new TextDecoder().decode(answer.bytes));
      if (testing) test.progress = figures;
      showProgress(figures);
    } catch (error) {
      progressView.replaceChildren(htmlElement("p", `The record could not be read: ${error.message || errorName(error)}.`, "faults"));
    }
  }
  progressButton.addEventListener("click", async () => {
    const opening = progressView.hidden;
    progressView.hidden = !opening;
    progressButton.setAttribute("aria-expanded", String(opening));
    if (opening) await refreshProgress();
  });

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
    if (!progressView.hidden) refreshProgress();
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

  // The first paint, as the browser reports it, or at most so long after the script runs (a tab
  // opened in the background paints nothing until it is shown).
  const GAME_CODE = "kalderwinkle.wasm";
  const FIRST_PAINT_PATIENCE_MS = 500;
  function afterFirstPaint() {
    return new Promise((resolve) => {
      const timer = setTimeout(resolve, FIRST_PAINT_PATIENCE_MS);
      const painted = () => {
        clearTimeout(timer);
        setTimeout(resolve, 0);
      };
      const types = (window.PerformanceObserver && PerformanceObserver.supportedEntryTypes) || [];
      if (!types.includes("paint")) {
        requestAnimationFrame(painted);
        return;
      }
      const observer = new PerformanceObserver((list) => {
        if (!list.getEntriesByName("first-contentful-paint").length) return;
        observer.disconnect();
        painted();
      });
      observer.observe({ type: "paint", buffered: true });
    });
  }

  // The seed when the address gives none (?seed= is read by the game itself).
  function randomSeed() {
    return Date.now() % 4294967296;
  }

  window.Module = {
    kwPage: {
      setRow, announce, wait, fetchFile, ranLong, giveTurn, playSound, gameOver, randomSeed, showListFaults,
      useOwnWordFile, showLanguages, listInPlay, csvAnswer, recordBegin, recordHistory, recordAdd, recordSettle,
      recordWordsKept: () => recordGame.kept,
      recordFailure: () => recordGame.failure,
      reviewWanted: () => reviewToggle.checked,
      say,
      speaking: () => speechTimer !== 0 || utterance !== null,
      stopSpeaking,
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
    // The game's code is fetched once the page has painted its first screen: on a slow
    // network its bytes would otherwise share the line with those the first paint waits for.
    // It is still compiled as it streams in.
    instantiateWasm: (imports, receiveInstance) => {
      afterFirstPaint()
        .then(() => WebAssembly.instantiateStreaming(fetch(GAME_CODE, { credentials: "same-origin" }), imports)
          // A server that names the file wrongly refuses streaming: the bytes are taken whole.
          .catch(() => fetch(GAME_CODE, { credentials: "same-origin" })
            .then((response) => response.arrayBuffer())
            .then((bytes) => WebAssembly.instantiate(bytes, imports))))
        .then((result) => receiveInstance(result.instance), (error) => gameOver(String(error)));
      return {};
    },
  };
  // Focus wants the page laid out; asked for once the page is parsed, it holds nothing up.
  document.addEventListener("DOMContentLoaded", () => screen.focus({ preventScroll: true }));
  if (testing) test.keptList = readKeptList;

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
