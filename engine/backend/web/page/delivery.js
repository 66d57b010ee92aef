// The game's files over the network, as the build's table (in index.html) lists them: the module and
// the package of what the first board needs, fetched at once and counted byte by byte for the loading
// bar; then, once the game runs, every other data file, one or two at a time in the order a player
// meets them, written into the module's file system at /data and announced to the game. A file the
// game waits for is fetched before the others. A fetch that fails is tried again, sooner for a
// network that dropped than for a server that does not have the file, and its file is named.
(function () {
  'use strict';

  var build = JSON.parse(document.getElementById('picstack-build').textContent);
  var DATA = '/data/';
  var PARALLEL = 2;
  // Seconds between tries, the last repeated; a file the server says it does not have is given up
  // after GONE_TRIES.
  var BACKOFF = [0.5, 1, 2, 4, 8, 10];
  var GONE_TRIES = 3;

  var listeners = [];
  var delivery = window.picstackDelivery = {
    build: build,
    // The bytes of the first load (the module and the first package) received so far, and in all.
    firstReceived: 0,
    firstTotal: build.module.wasmBytes + build.module.jsBytes + build.first.bytes,
    // fn(text) hears of every retry, with a sentence naming the file.
    onStatus: function (fn) { listeners.push(fn); },
  };

  function say(text) {
    console.warn('[warning] ' + text);
    listeners.forEach(function (fn) { fn(text); });
  }

  function nameOf(url) { return url.substring(url.lastIndexOf('/') + 1).replace(/\.[0-9a-f]{16}(\.[^.]+)$/, '$1'); }

  function wait(seconds) { return new Promise(function (resolve) { setTimeout(resolve, seconds * 1000); }); }

  // A response's body, every chunk counted as it arrives; a Response of the same bytes.
  function counted(response, onBytes, type) {
    var reader = response.body.getReader();
    var stream = new ReadableStream({
      pull: function (controller) {
        return reader.read().then(function (part) {
          if (part.done) {
            controller.close();
          } else {
            onBytes(part.value.length);
            controller.enqueue(part.value);
          }
        });
      },
      cancel: function (reason) { return reader.cancel(reason); },
    });
    return new Response(stream, {headers: {'Content-Type': type || 'application/octet-stream'}});
  }

  // Runs attempt(n) until it resolves: a network failure or a server's failure is tried again, for
  // as long as it takes; a file the server does not have (404, 410) GONE_TRIES times in all.
  function tried(label, attempt) {
    var n = 0;
    function once() {
      return attempt(n).catch(function (error) {
        var gone = error && (error.status === 404 || error.status === 410);
        ++n;
        if (gone && n >= GONE_TRIES) {
          var why = 'the server does not have it (' + error.status + '); a new version of the game may be out: reload to get it';
          say(label + ' could not be loaded: ' + why);
          throw new Error(why);
        }
        var delay = BACKOFF[Math.min(n - 1, BACKOFF.length - 1)];
        var reason = error && error.status ? 'the server answered ' + error.status : 'the connection failed';
        say(label + ' did not arrive (' + reason + '); trying again in ' + delay + ' s');
        // A network that comes back is tried at once.
        return Promise.race([wait(delay), new Promise(function (resolve) { window.addEventListener('online', resolve, {once: true}); })])
          .then(once);
      });
    }
    return once();
  }

  function get(url) {
    return fetch(url).then(function (response) {
      if (!response.ok) {
        var error = new Error(url + ': ' + response.status);
        error.status = response.status;
        throw error;
      }
      return response;
    });
  }

  // The whole body of `url`, its bytes counted by onBytes (the count of a failed try taken back).
  function bytesOf(url, onBytes) {
    return tried(nameOf(url), function () {
      var got = 0;
      return get(url)
        .then(function (response) {
          return counted(response, function (n) { got += n; onBytes(n); }).arrayBuffer();
        })
        .catch(function (error) {
          onBytes(-got);
          throw error;
        });
    });
  }

  function countFirst(n) { delivery.firstReceived += n; }

  // Starts the first load: the module's script and WebAssembly and the first package, all at once.
  // The package's files go into the file system before main runs; the WebAssembly is compiled as
  // it streams in, once the module asks for it; the script runs when runModule() says so.
  delivery.startFirst = function (Module) {
    var firstData = bytesOf(build.first.url, countFirst);
    var script = bytesOf(build.module.js, countFirst);
    // The first try's answer is taken when the module asks; a failure is tried again then.
    var firstTry = get(build.module.wasm);
    firstTry.catch(function () {});
    var wasm = null;
    Module.instantiateWasm = function (imports, done) {
      wasm = wasm || tried('picstack.wasm', function (n) {
        var got = 0;
        return (n === 0 ? firstTry : get(build.module.wasm))
          .then(function (response) {
            return WebAssembly.instantiateStreaming(counted(response, function (k) { got += k; countFirst(k); }, 'application/wasm'), imports);
          })
          .catch(function (error) {
            countFirst(-got);
            throw error;
          });
      });
      wasm.then(function (result) { done(result.instance, result.module); }, function (error) {
        if (Module.onAbort) Module.onAbort(String(error && error.message || error));
      });
      return {};
    };
    Module.preRun = (Module.preRun || []).concat(function () {
      module = Module;
      Module.addRunDependency('picstack first data');
      firstData.then(function (buffer) {
        var bytes = new Uint8Array(buffer);
        build.first.files.forEach(function (entry) {
          write(Module, entry[0], bytes.subarray(entry[1], entry[1] + entry[2]));
        });
        Module.removeRunDependency('picstack first data');
      }, function (error) {
        if (Module.onAbort) Module.onAbort(String(error && error.message || error));
      });
    });
    // Runs the module's script once it is here (from memory: it came as bytes, counted and tried
    // again like the rest); rejects with the reason when it cannot come.
    delivery.runModule = function () {
      return script.then(function (buffer) {
        var element = document.createElement('script');
        element.src = URL.createObjectURL(new Blob([buffer], {type: 'text/javascript'}));
        document.body.appendChild(element);
      });
    };
  };

  function write(Module, path, bytes) {
    var file = DATA + path;
    Module.FS.mkdirTree(file.substring(0, file.lastIndexOf('/')));
    Module.FS.writeFile(file, bytes);
  }

  // The files after the first board: [path, url, bytes, width, height] each, in order.
  var later = build.later.map(function (entry) {
    return {path: entry[0], url: entry[1], bytes: entry[2], width: entry[3], height: entry[4],
            state: 'waiting', received: 0, listeners: []};
  });
  var byPath = {};
  later.forEach(function (file) { byPath[file.path] = file; });
  var module = null;    // the module, once its file system is there
  var started = false;  // whether the files after the first board may come
  var running = 0;
  var settled = 0;
  var settledAll = null;
  delivery.allSettled = new Promise(function (resolve) { settledAll = resolve; });
  if (!later.length) settledAll();

  function next() {
    if (!module || !started) return;
    for (var i = 0; i < later.length && running < PARALLEL; ++i) {
      if (later[i].state === 'waiting') fetchLater(later[i]);
    }
  }

  function fetchLater(file) {
    file.state = 'fetching';
    ++running;
    bytesOf(file.url, function (n) { file.received += n; })
      .then(function (buffer) {
        write(module, file.path, new Uint8Array(buffer));
        file.state = 'here';
        module.ccall('picstack_data_arrived', null, ['string'], [file.path]);
      }, function (error) {
        file.state = 'failed';
        module.ccall('picstack_data_failed', null, ['string', 'string'], [file.path, String(error && error.message || error)]);
      })
      .then(function () {
        --running;
        var waiting = file.listeners;
        file.listeners = [];
        waiting.forEach(function (fn) { fn(file.state === 'here'); });
        if (++settled === later.length) settledAll();
        next();
      });
  }

  // The game runs: the files after the first board start coming.
  delivery.startLater = function () {
    started = true;
    next();
  };

  // The files not yet here, as the game expects them: [path, bytes, width, height].
  delivery.coming = function () {
    return later.filter(function (file) { return file.state === 'waiting' || file.state === 'fetching'; })
      .map(function (file) { return [file.path, file.bytes, file.width, file.height]; });
  };

  delivery.isComing = function (path) {
    var file = byPath[path];
    return !!file && (file.state === 'waiting' || file.state === 'fetching');
  };

  // The game waits for the file: it goes first, now.
  delivery.hurry = function (path) {
    var file = byPath[path];
    if (!file || file.state !== 'waiting') return;
    later.splice(later.indexOf(file), 1);
    later.unshift(file);
    if (module) fetchLater(file);
  };

  // fn(arrived) once the file has arrived or will not come; at once when it is not on its way.
  delivery.whenHere = function (path, fn) {
    var file = byPath[path];
    if (!file || file.state === 'here' || file.state === 'failed') fn(!file || file.state === 'here');
    else file.listeners.push(fn);
  };

  // Bytes received and in all of the files named.
  delivery.progress = function (paths) {
    var sum = {received: 0, total: 0};
    paths.forEach(function (path) {
      var file = byPath[path];
      if (!file) return;
      sum.received += file.state === 'here' ? file.bytes : Math.min(file.received, file.bytes);
      sum.total += file.bytes;
    });
    return sum;
  };
})();
