// The page's side of the browser build: the persistent profile, full screen and sound on the
// first touch, and the figures the browser test reads (Module.pustosh).
Module.pustosh = {
  started: performance.now(), firstFrameMs: 0, frames: 0, stored: 0,
  // The screen rectangle {x, y, w, h} (CSS pixels of the game's canvas) of an active widget
  // named by its object path ("HUD/FireButton"), or null.
  locate: function (path) {
    var s = Module.ccall('pustosh_locate', 'string', ['string'], [path]);
    return s ? JSON.parse(s) : null;
  },
  // The text of an active Text widget ("" when absent), an object's world position [x, y]
  // (null when absent) and the running scene's name.
  text: function (path) { return Module.ccall('pustosh_text', 'string', ['string'], [path]); },
  position: function (path) {
    var s = Module.ccall('pustosh_position', 'string', ['string'], [path]);
    return s ? JSON.parse(s) : null;
  },
  scene: function () { return Module.ccall('pustosh_scene', 'string', [], []); },
};

// The profile, settings and kept sign-in live under the home folder; IndexedDB keeps it
// between visits. It is read before the game starts and written back while it runs.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  // The profile service the page names (set where the page is served), if any.
  var meta = document.querySelector('meta[name="pustosh-cloud-url"]');
  var cloud = meta ? meta.getAttribute('content').trim() : '';
  if (/^https?:\/\//.test(cloud)) ENV.PUSTOSH_CLOUD_URL = cloud;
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

// The on-screen keyboard. A phone opens it only for a focused page field, so while a text
// field of the game takes typing the page focuses a hidden one and hands what is typed into it
// to the game. It holds one space so that the keyboard's backspace has something to delete.
(function () {
  var field = null;
  function make() {
    field = document.createElement('input');
    field.type = 'text';
    field.setAttribute('autocomplete', 'off');
    field.setAttribute('autocorrect', 'off');
    field.setAttribute('autocapitalize', 'off');
    field.setAttribute('spellcheck', 'false');
    field.setAttribute('aria-hidden', 'true');
    // 16px: phones zoom into smaller fields.
    field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;font-size:16px;';
    field.value = ' ';
    document.body.appendChild(field);
    field.addEventListener('input', function (e) {
      var text = field.value.replace(/^ /, '');
      if (e.inputType === 'deleteContentBackward' || field.value === '') {
        Module.ccall('pustosh_key', null, ['string', 'number'], ['Backspace', 1]);
        Module.ccall('pustosh_key', null, ['string', 'number'], ['Backspace', 0]);
      } else if (text) {
        Module.ccall('pustosh_type', null, ['string'], [text]);
      }
      field.value = ' ';
    });
    // Letters come through the field's input events; keys without text (Backspace, Enter,
    // arrows) go on to the game's keyboard handling, and the field does not act on them.
    field.addEventListener('keydown', function (e) {
      if (e.key && e.key.length === 1 || e.keyCode === 229) e.stopPropagation();
      else e.preventDefault();
    });
    field.addEventListener('keypress', function (e) { e.stopPropagation(); });
  }
  Module.pustosh.keyboard = function (on) {
    if (!field) make();
    if (on) {
      field.value = ' ';
      field.focus({ preventScroll: true });
    } else {
      field.blur();
      Module.canvas.focus({ preventScroll: true });
    }
  };
})();
