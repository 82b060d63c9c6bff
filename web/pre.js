// SPDX-License-Identifier: GPL-3.0-or-later
// Runs in the page before the game's main(): where the preferences live, what the page's
// address asks of the game, and sound once the first touch allows it.
(function () {
  'use strict';
  var kPrefs = '/prefs';
  var params = new URLSearchParams(window.location.search);

  // The game fills the window at the device's pixel density; SDL follows resizes from here on.
  var size = Math.max(1, Math.round(window.innerWidth)) + 'x' + Math.max(1, Math.round(window.innerHeight));
  var args = ['--data-dir', kPrefs, '--size', size];
  // ?trace=1 prints the game's trace on the console (one JSON object a line), for the tests.
  if (params.get('trace')) args.push('--trace', '/dev/stdout');
  // ?autoplay=1: the automatic player wins every level through the game's touches.
  if (params.get('autoplay')) args.push('--autoplay');
  // ?fast=N: N fixed frames of game clock for every frame the browser shows, so that a test of
  // the whole game runs faster than a child plays it (the game checks N).
  if (params.get('fast')) args.push('--fast-forward', params.get('fast'));
  Module['arguments'] = args;

  // The preferences folder is kept in the browser's storage (IndexedDB): read before main(),
  // and synced whenever the page may be left and every second while it is shown. Tabs of the
  // page share that storage: each file goes whichever way is newer (never an older copy over a
  // newer one, as a whole-folder sync would when a stale tab closes), and a tab that saved tells
  // the others at once, whose game then reads the newer choice.
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    FS.mkdir(kPrefs);
    FS.mount(IDBFS, {}, kPrefs);
    addRunDependency('prefs');
    FS.syncfs(true, function () {
      removeRunDependency('prefs');
    });
  });
  // `from`'s entries where they are newer than `to`'s, with `to`'s own elsewhere: IDBFS then
  // copies only the newer ones and removes nothing.
  function newer(from, to) {
    var entries = {};
    Object.keys(to.entries).forEach(function (k) { entries[k] = to.entries[k]; });
    var changed = [];
    Object.keys(from.entries).forEach(function (k) {
      var there = to.entries[k];
      if (!there || from.entries[k].timestamp.getTime() > there.timestamp.getTime()) {
        entries[k] = from.entries[k];
        changed.push(k);
      }
    });
    return { set: Object.assign({}, from, { entries: entries }), changed: changed };
  }
  var channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel('pieceplay-preferences') : null;
  var syncing = false, again = false;
  function sync() {
    if (typeof FS === 'undefined' || !Module['calledRun']) return;
    if (syncing) { again = true; return; }
    syncing = true;
    var mount = FS.lookupPath(kPrefs).node.mount;
    var finish = function () {
      syncing = false;
      if (again) { again = false; sync(); }
    };
    IDBFS.getLocalSet(mount, function (err, local) {
      if (err) return finish();
      IDBFS.getRemoteSet(mount, function (err, remote) {
        if (err) return finish();
        var push = newer(local, remote), pull = newer(remote, local);
        IDBFS.reconcile(push.set, remote, function (err) {
          if (!err && push.changed.length && channel) channel.postMessage('saved');
          IDBFS.reconcile(pull.set, local, function (err) {
            if (!err && pull.changed.length && Module['_pieceplay_preferences_changed']) Module['_pieceplay_preferences_changed']();
            finish();
          });
        });
      });
    });
  }
  if (channel) channel.onmessage = sync;
  setInterval(sync, 1000);
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') sync();
  });
  window.addEventListener('pagehide', sync);

  // The game holds still, silent, while anything asks it to (an upright phone, a hidden tab),
  // and goes on where it was when nothing does: touches that came meanwhile wait in SDL's queue.
  // Its loop exists once main() has returned to the browser.
  var holds = {};
  var looping = false;
  var held = false;
  function audio() {
    var sdl = Module['SDL2'];
    return sdl && sdl.audioContext;
  }
  function applyHolds() {
    var hold = Object.keys(holds).some(function (k) { return holds[k]; });
    if (!looping || hold === held) return;
    held = hold;
    var context = audio();
    if (hold) {
      Module['pauseMainLoop']();
      if (context && context.state === 'running') context.suspend();
    } else {
      Module['resumeMainLoop']();
      if (context && context.state === 'suspended' && touched) context.resume();
    }
  }
  Module['hold'] = function (reason, on) {
    holds[reason] = on;
    applyHolds();
  };
  Module['postRun'] = Module['postRun'] || [];
  Module['postRun'].push(function () {
    looping = true;
    if (Module['upright']) holds['upright'] = Module['upright']();
    holds['hidden'] = document.visibilityState === 'hidden';
    applyHolds();
  });
  // A hidden tab draws nothing, and its sound device would go on mixing silence for no one.
  document.addEventListener('visibilitychange', function () {
    Module['hold']('hidden', document.visibilityState === 'hidden');
  });

  // Browsers keep a page silent until it is touched: the sound device starts suspended and is
  // woken by the first touch, click or key.
  var touched = false;
  function wake() {
    touched = true;
    var context = audio();
    if (context && context.state !== 'running' && !held) context.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (kind) {
    window.addEventListener(kind, wake, true);
  });
})();
