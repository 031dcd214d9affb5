// The page's side of the browser build: the persistent profile, full screen and sound on the
// first touch, and the figures the browser test reads (Module.pustosh).
Module.pustosh = { started: performance.now(), firstFrameMs: 0, frames: 0, stored: 0 };

// The profile, settings and kept sign-in live under the home folder; IndexedDB keeps it
// between visits. It is read before the game starts and written back while it runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var home = '/home/web_user';
  var busy = false, again = false;
  function store() {
    if (busy) { again = true; return; }
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.warn('pustosh: the profile could not be stored in the browser: ' + err);
      else Module.pustosh.stored++;
      if (again) { again = false; store(); }
    });
  }
  Module.pustosh.store = store;
  try {
    FS.mount(IDBFS, {}, home);
  } catch (e) {
    console.warn('pustosh: no persistent storage in this browser: ' + e);
    return;
  }
  addRunDependency('pustosh-profile');
  FS.syncfs(true, function (err) {
    if (err) console.warn('pustosh: the stored profile could not be read: ' + err);
    removeRunDependency('pustosh-profile');
    setInterval(store, 2000);
    document.addEventListener('visibilitychange', function () { if (document.hidden) store(); });
    window.addEventListener('pagehide', store);
  });
});

// Browsers start sound and full screen only from a gesture of the player: the first touch
// (or click, or key) does both.
(function () {
  var done = false;
  function firstGesture() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
    if (done) return;
    done = true;
    var el = document.documentElement;
    var request = el.requestFullscreen || el.webkitRequestFullscreen;
    // The game is played across the phone: hold the landscape turn once in full screen.
    function holdLandscape() {
      if (screen.orientation && screen.orientation.lock) screen.orientation.lock('landscape').catch(function () {});
    }
    if (request && !document.fullscreenElement) {
      try {
        var p = request.call(el, { navigationUI: 'hide' });
        if (p && p.then) p.then(holdLandscape, function () {});
      } catch (e) {}
    }
  }
  ['touchend', 'mouseup', 'keydown'].forEach(function (type) {
    window.addEventListener(type, firstGesture, { capture: true, passive: true });
  });
})();
