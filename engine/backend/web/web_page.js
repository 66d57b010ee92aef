// The page's side of the browser backend: the canvas's place on the page, the safe-area insets, the
// query string, the console, vibration and the page's own messages. Linked into the module with
// --js-library; each function is declared for C++ in js_imports.h.
mergeInto(LibraryManager.library, {
  // A JS string as a C string the caller frees.
  $picstackCString__deps: ['malloc'],
  $picstackCString: function(text) {
    var size = lengthBytesUTF8(text) + 1;
    var pointer = _malloc(size);
    stringToUTF8(text, pointer, size);
    return pointer;
  },

  // The canvas's left, top, width and height in CSS pixels, the device pixel ratio, and the
  // safe-area insets (top, right, bottom, left) from the page's probe element, which pads itself by
  // env(safe-area-inset-*): in the order of PageGeometry::Value (page_geometry.h), at most
  // `capacity` of them; returns how many there are.
  picstack_page_geometry: function(selector, out, capacity) {
    var canvas = document.querySelector(UTF8ToString(selector));
    var values = [0, 0, 1, 1, window.devicePixelRatio || 1, 0, 0, 0, 0];
    if (canvas) {
      var rect = canvas.getBoundingClientRect();
      values[0] = rect.left; values[1] = rect.top; values[2] = rect.width; values[3] = rect.height;
    }
    var probe = document.getElementById('safe-area');
    if (probe) {
      var style = getComputedStyle(probe);
      values[5] = parseFloat(style.paddingTop) || 0;
      values[6] = parseFloat(style.paddingRight) || 0;
      values[7] = parseFloat(style.paddingBottom) || 0;
      values[8] = parseFloat(style.paddingLeft) || 0;
    }
    var count = Math.min(values.length, capacity);
    for (var i = 0; i < count; ++i) HEAPF64[(out >> 3) + i] = values[i];
    return values.length;
  },

  picstack_page_query__deps: ['$picstackCString'],
  picstack_page_query: function() { return picstackCString(window.location.search || ''); },

  picstack_page_console: function(level, message) {
    var text = UTF8ToString(message);
    if (level >= 2) console.error(text);
    else if (level === 1) console.warn(text);
    else console.log(text);
  },

  // Vibrates in the pattern (milliseconds on, off, on...); false where the browser cannot, and
  // before the player has touched the page (a browser refuses it then, and says so on the console).
  picstack_page_vibrate__deps: ['$picstackPageTouched'],
  picstack_page_vibrate: function(pattern, count) {
    if (!navigator.vibrate) return 0;
    var activation = navigator.userActivation;
    if (activation ? !activation.hasBeenActive : !picstackPageTouched()) return 0;
    var steps = [];
    for (var i = 0; i < count; ++i) steps.push(HEAP32[(pattern >> 2) + i]);
    try { navigator.vibrate(steps); } catch (e) { return 0; }
    return 1;
  },

  // Where the browser cannot say whether the page has had a user activation: whether a touch, a
  // click or a key has reached it yet. It starts listening when the module loads.
  $picstackPageTouched__postset: 'picstackPageTouched();',
  $picstackPageTouched: function() {
    if (window.picstackPageTouched === undefined) {
      window.picstackPageTouched = false;
      var touched = function() { window.picstackPageTouched = true; };
      ['pointerdown', 'touchend', 'keydown'].forEach(function(type) {
        window.addEventListener(type, touched, {capture: true, once: true});
      });
    }
    return window.picstackPageTouched;
  },

  // The page's message in place of the game (the page defines picstackPage.fail).
  picstack_page_fail: function(message) {
    var text = UTF8ToString(message);
    if (window.picstackPage && window.picstackPage.fail) window.picstackPage.fail(text);
  },

  // The game waits for data files (a JSON array of their paths in the data folder; empty: it goes on):
  // the page shows its loading screen over the game meanwhile.
  picstack_page_wait: function(files) {
    if (window.picstackPage && window.picstackPage.wait) window.picstackPage.wait(JSON.parse(UTF8ToString(files)));
  },

  // A moment of the game's start ("first-frame": the first frame of the game scene, when the page
  // takes its loading screen away; "board": the first frame with a level's board), which the page
  // notes with its time since navigation.
  picstack_page_event: function(name) {
    if (window.picstackPage && window.picstackPage.event) window.picstackPage.event(UTF8ToString(name));
  },
});
