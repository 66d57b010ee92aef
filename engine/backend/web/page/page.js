// The page around the game: checks that the browser can draw it (WebGL 2), shows the loading screen
// with a bar that moves with the bytes as they arrive (delivery.js fetches them), starts the module,
// and keeps the game for offline starts through the service worker (sw.js). A new build the worker
// has installed takes over at the next start, before anything of the old one loads; while the old
// one runs, a note says that it is ready. The game tells the page about itself through picstackPage.
(function () {
  'use strict';

  var delivery = window.picstackDelivery;
  var loading = document.getElementById('loading');
  var fill = loading.querySelector('.fill');
  var status = loading.querySelector('.status');
  var message = document.getElementById('message');
  var started = false;
  var waitingFor = [];
  var problem = '';
  var shown = 0;  // the share of the start the bar has shown

  var page = window.picstackPage = {
    times: {},  // milliseconds since navigation of each moment the game reported
    // A moment of the game's start: 'first-frame' takes the loading screen away.
    event: function (name) {
      page.times[name] = performance.now();
      if (name === 'first-frame') {
        started = true;
        showProgress(1);
        loading.classList.add('done');
        // The rest comes once the first board is on the screen, not beside its first frame.
        requestAnimationFrame(function () { delivery.startLater(); });
        keepOffline();
      }
    },
    // Shows why the game cannot go on, in place of the game.
    fail: function (text) {
      loading.hidden = true;
      message.querySelector('.text').textContent = text;
      message.hidden = false;
    },
    // The game waits for these data files (none: it goes on): the loading screen covers it meanwhile.
    wait: function (files) {
      waitingFor = files;
      problem = '';
      if (files.length) {
        status.textContent = 'Loading this level\'s picture…';
        loading.classList.remove('done');
        requestAnimationFrame(track);
      } else {
        loading.classList.add('done');
      }
    },
  };

  function showProgress(fraction) {
    var percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }

  // The bar follows the bytes of what the game waits for: the first load (to 95 of 100, the rest
  // being the start), with the files of a wait at the start; or, later, the files of a wait alone.
  function track() {
    var wait = delivery.progress(waitingFor);
    if (!started) {
      // Never back: a wait found at the start adds bytes to what the bar counts.
      shown = Math.max(shown, 0.95 * (delivery.firstReceived + wait.received) / (delivery.firstTotal + wait.total));
      showProgress(shown);
    } else if (waitingFor.length) {
      showProgress(wait.total ? wait.received / wait.total : 1);
    }
    if (!started || waitingFor.length) requestAnimationFrame(track);
  }

  delivery.onStatus(function (text) {
    problem = text;
    if (!started || waitingFor.length) status.textContent = text;
  });

  window.addEventListener('error', function (event) {
    if (!started) page.fail('Picstack could not start: ' + (event.message || 'a script failed') + '. Reload to try again.');
  });
  // A long press or a right click on the game opens no menu.
  document.getElementById('canvas').addEventListener('contextmenu', function (event) { event.preventDefault(); });

  var worker = 'serviceWorker' in navigator && window.isSecureContext ? navigator.serviceWorker : null;

  // A build the worker installed while an older one ran takes over now, and the page starts again
  // on it; so does a page of an older build that a newer worker already serves (it took over while
  // this page was on its way). Otherwise the game starts at once.
  function takeNewestBuild() {
    if (!worker || !worker.controller) return Promise.resolve(false);
    return worker.getRegistration().then(function (registration) {
      var next = registration && registration.waiting;
      if (!next) return servedByAnotherBuild();
      status.textContent = 'Starting the new version…';
      return new Promise(function (resolve) {
        var done = function () { resolve(true); };
        next.addEventListener('statechange', function () { if (next.state === 'activated') done(); });
        worker.addEventListener('controllerchange', done, {once: true});
        next.postMessage('take-over');
        // A worker that does not take over (it clears the old build's cache first, which a busy
        // phone may take a while for) leaves the old build to run this time.
        setTimeout(function () {
          console.warn('[warning] the new build did not take over in time (it is ' + next.state + '); this start runs the one before');
          resolve(false);
        }, 10000);
      });
    }, function () { return false; });
  }

  // Whether the worker serving the page keeps another build than the page's, once per build.
  function servedByAnotherBuild() {
    return new Promise(function (resolve) {
      var channel = new MessageChannel();
      channel.port1.onmessage = function (event) {
        var version = String(event.data);
        if (version === delivery.build.version) return resolve(false);
        // Once: a tab whose storage is refused, or that came back to the old build, runs it.
        try {
          if (sessionStorage.getItem('picstack.started-for') === version) return resolve(false);
          sessionStorage.setItem('picstack.started-for', version);
        } catch (e) {
          return resolve(false);
        }
        resolve(true);
      };
      worker.controller.postMessage('version', [channel.port2]);
      setTimeout(function () { resolve(false); }, 2000);
    });
  }

  // Once every file has come, the worker keeps the build for offline starts (before, it would fetch
  // the same files again beside the game). It checks for a new build at every start; one it has
  // installed waits for the next start, and the note says so meanwhile.
  function keepOffline() {
    if (!worker) return;
    delivery.allSettled.then(function () {
      worker.register('sw.js').then(function (registration) {
        var note = function () {
          if (registration.waiting && worker.controller) document.getElementById('update').hidden = false;
        };
        note();
        registration.addEventListener('updatefound', function () {
          var installing = registration.installing;
          if (installing) installing.addEventListener('statechange', note);
        });
      }, function (error) {
        console.warn('[warning] no offline start: the service worker did not register (' + error + ')');
      });
    });
  }
  document.querySelector('#update .restart').addEventListener('click', function () { location.reload(); });

  // Whether the browser can draw the game. The game's canvas gets its WebGL 2 context here, with the
  // settings the game asks for (the game checks that it has them, web_backend.cpp): a context made
  // only to ask would cost as much again.
  function canDraw() {
    var context = document.getElementById('canvas').getContext('webgl2', {
      alpha: false, depth: true, stencil: false, antialias: false, premultipliedAlpha: false,
      preserveDrawingBuffer: false, powerPreference: 'high-performance',
    });
    if (context) return true;
    page.fail('This browser cannot show Picstack: it has no WebGL 2. A current Chrome, Firefox, Safari or Edge has it ' +
              '(it may be switched off in the browser\'s settings, or not offered by this graphics card).');
    return false;
  }

  // The module's settings, and the first load on its way.
  function fetchFirst() {
    window.Module = {
      canvas: document.getElementById('canvas'),
      print: function (text) { console.log(text); },
      printErr: function (text) { console.error(text); },
      setStatus: function (text) {
        if (!started && text && !problem) status.textContent = delivery.firstReceived >= delivery.firstTotal ? 'Starting…' : 'Loading…';
      },
      onAbort: function (what) {
        page.fail('Picstack stopped: ' + (what || 'an unknown error') + '. Reload to try again.');
      },
    };
    delivery.startFirst(window.Module);
    requestAnimationFrame(track);
  }

  function run() {
    delivery.runModule().catch(function (error) {
      page.fail('Picstack could not be loaded: picstack.js: ' + (error && error.message || error) + '.');
    });
  }

  // A first visit fetches the first load at once, while the loading screen is painted. A page the
  // worker serves gets its files from the worker's cache in no time; it first makes sure that it is
  // of the newest build the worker has (fetching beside a worker that is to take over would hold it
  // up). The canvas's context (as long as a third of a second on a software rasteriser) and the
  // module come once the loading screen has been painted (the callback of the next frame but one
  // runs after the first has been).
  var served = !!(worker && worker.controller);
  if (!served) fetchFirst();
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      if (!canDraw()) return;
      if (!served) {
        run();
        return;
      }
      takeNewestBuild().then(function (tookOver) {
        if (tookOver) {
          location.reload();
          return;
        }
        fetchFirst();
        run();
      });
    });
  });
})();
