// The page around the game: checks that the browser can draw it (WebGL 2), shows a loading bar while
// the module and its data arrive, starts the module, and registers the service worker that lets the
// page start offline once it has loaded. The game tells the page about itself through picstackPage.
(function () {
  'use strict';

  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var status = loading.querySelector('.status');
  var message = document.getElementById('message');
  var started = false;

  var page = window.picstackPage = {
    times: {},  // milliseconds since navigation of each moment the game reported
    // A moment of the game's start: 'first-frame' takes the loading bar away.
    event: function (name) {
      page.times[name] = performance.now();
      if (name === 'first-frame') {
        started = true;
        progress(1);
        loading.classList.add('done');
      }
    },
    // Shows why the game cannot go on, in place of the game.
    fail: function (text) {
      loading.hidden = true;
      message.querySelector('.text').textContent = text;
      message.hidden = false;
    },
  };

  function progress(fraction) {
    var percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  var probe = document.createElement('canvas');
  if (!probe.getContext('webgl2')) {
    page.fail('This browser cannot show Picstack: it has no WebGL 2. A current Chrome, Firefox, Safari or Edge has it ' +
              '(it may be switched off in the browser\'s settings, or not offered by this graphics card).');
    return;
  }

  window.addEventListener('error', function (event) {
    if (!started) page.fail('Picstack could not start: ' + (event.message || 'a script failed') + '. Reload to try again.');
  });
  // A long press or a right click on the game opens no menu.
  document.getElementById('canvas').addEventListener('contextmenu', function (event) { event.preventDefault(); });

  window.Module = {
    canvas: document.getElementById('canvas'),
    print: function (text) { console.log(text); },
    printErr: function (text) { console.error(text); },
    // The data package reports "Downloading data... (loaded/total)"; it is most of what loads.
    setStatus: function (text) {
      var parts = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (parts) {
        progress(0.9 * Number(parts[1]) / Number(parts[2]));
        status.textContent = 'Loading…';
      } else if (!started && text) {
        status.textContent = 'Starting…';
      }
    },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(0.95);
    },
    onAbort: function (what) {
      page.fail('Picstack stopped: ' + (what || 'an unknown error') + '. Reload to try again.');
    },
  };

  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('sw.js').catch(function (error) {
      console.warn('[warning] no offline start: the service worker did not register (' + error + ')');
    });
  }

  var script = document.createElement('script');
  script.src = 'picstack.js';
  script.onerror = function () {
    page.fail('Picstack\'s files could not be loaded. Check the connection and reload.');
  };
  document.body.appendChild(script);
})();
