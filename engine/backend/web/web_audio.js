// Web Audio for web_audio_device.cpp. Clips are read from the module's file system and decoded by
// the browser on first use (a clip still on its way, page/delivery.js, once it is there); one-shots
// and loops each play through a gain of their own. Browsers let an audio context play only once the
// player has touched, clicked or typed, so the context is made at the first such input (making one
// takes a tenth of a second that the start of the game need not spend). One-shots asked for before
// it runs (or while their clip decodes) are dropped, as they would come late; loops start as soon as
// it runs.
mergeInto(LibraryManager.library, {
  $PicstackAudio: {
    Context: null,    // the browser's AudioContext class
    context: null,    // made at the first input
    clips: {},        // path -> {buffer, waiting: [voice...], failed}
    voices: {},       // id -> {path, volume, loop, node, gain, stopped, asked}
    nextVoice: 1,
    hidden: false,
    plays: {},        // clip file name -> times started (read by the page's status call)
  },

  // Null when the browser has Web Audio; else why not, as a C string the caller frees.
  picstack_audio_open__deps: ['$PicstackAudio', '$picstackCString', '$picstackAudioDecode', '$picstackAudioStart', 'picstack_web_log', 'free'],
  picstack_audio_open: function() {
    var A = PicstackAudio;
    A.Context = window.AudioContext || window.webkitAudioContext;
    if (!A.Context) return picstackCString('this browser has no Web Audio');
    var unlock = function() {
      if (!A.context) {
        try {
          A.context = new A.Context();
        } catch (e) {
          A.Context = null;
          var text = picstackCString('no audio context opens (' + String(e && e.message || e) + '); the game plays silently');
          _picstack_web_log(1, text);
          _free(text);
          return;
        }
        // The loops asked for so far start now.
        for (var id in A.voices) {
          var clip = picstackAudioDecode(A.voices[id].path);
          if (clip.buffer) picstackAudioStart(id);
          else if (!clip.failed) clip.waiting.push(id);
        }
      }
      if (A.context.state !== 'running' && !A.hidden) A.context.resume().catch(function() {});
    };
    ['pointerdown', 'pointerup', 'touchstart', 'touchend', 'mousedown', 'keydown', 'click'].forEach(function(type) {
      document.addEventListener(type, unlock, true);
    });
    Module['audioStatus'] = function() {
      var loops = 0;
      for (var id in A.voices) if (A.voices[id].loop && !A.voices[id].stopped) ++loops;
      return {state: A.context ? A.context.state : 'suspended', loops: loops, plays: Object.assign({}, A.plays)};
    };
    return 0;
  },

  $picstackAudioStart__deps: ['$PicstackAudio'],
  $picstackAudioStart: function(id) {
    var A = PicstackAudio;
    var voice = A.voices[id];
    var clip = voice && A.clips[voice.path];
    if (!voice || voice.stopped || !clip || !clip.buffer) return;
    var source = A.context.createBufferSource();
    source.buffer = clip.buffer;
    source.loop = voice.loop;
    var gain = A.context.createGain();
    gain.gain.value = voice.volume;
    source.connect(gain);
    gain.connect(A.context.destination);
    source.onended = function() { if (!voice.loop) delete A.voices[id]; };
    source.start();
    voice.node = source;
    voice.gain = gain;
    var name = voice.path.substring(voice.path.lastIndexOf('/') + 1);
    A.plays[name] = (A.plays[name] || 0) + 1;
  },

  // Decodes the clip at `path` unless it is decoded, decoding or failed; voices waiting on it start
  // when it is ready.
  $picstackAudioDecode__deps: ['$PicstackAudio', '$picstackAudioStart', '$FS', '$picstackCString', 'picstack_web_log', 'free'],
  $picstackAudioDecode: function(path) {
    var A = PicstackAudio;
    if (A.clips[path]) return A.clips[path];
    var clip = A.clips[path] = {buffer: null, waiting: [], failed: false};
    var fail = function(why) {
      clip.failed = true;
      clip.waiting = [];
      var text = picstackCString("cannot play the sound '" + path + "' (" + why + "); it stays silent");
      _picstack_web_log(2, text);
      _free(text);
    };
    var delivery = window.picstackDelivery;
    var name = path.replace(/^\/data\//, '');
    if (delivery && delivery.isComing(name)) {
      delivery.whenHere(name, function(arrived) {
        if (arrived) decode();
        else fail('it did not arrive');
      });
    } else {
      decode();
    }
    return clip;

    function decode() {
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        fail('it cannot be read');
        return;
      }
      var promise = A.context.decodeAudioData(bytes.buffer, done, failed);
      if (promise && promise.catch) promise.catch(function() {});
    }
    function done(buffer) {
      clip.buffer = buffer;
      var waiting = clip.waiting;
      clip.waiting = [];
      waiting.forEach(function(id) {
        var voice = A.voices[id];
        // A one-shot that waited too long would sound out of place; a loop starts late.
        if (voice && (voice.loop || performance.now() - voice.asked < 250)) picstackAudioStart(id);
        else delete A.voices[id];
      });
    }
    function failed(e) { fail('the browser cannot decode it: ' + String(e && e.message || e)); }
  },

  // Starts the clip once or looping; the voice id (0 when nothing will play).
  picstack_audio_play__deps: ['$PicstackAudio', '$picstackAudioDecode', '$picstackAudioStart'],
  picstack_audio_play: function(pathPointer, volume, loop) {
    var A = PicstackAudio;
    if (!A.Context) return 0;
    if (!loop && (!A.context || A.context.state !== 'running' || A.hidden)) return 0;
    var path = UTF8ToString(pathPointer);
    var id = A.nextVoice++;
    A.voices[id] = {path: path, volume: volume, loop: !!loop, node: null, gain: null, stopped: false, asked: performance.now()};
    // Before the first input there is no context to decode with: the loop waits for it.
    if (!A.context) return id;
    var clip = picstackAudioDecode(path);
    if (clip.failed) {
      delete A.voices[id];
      return 0;
    }
    if (clip.buffer) picstackAudioStart(id);
    else clip.waiting.push(id);
    return id;
  },

  picstack_audio_stop__deps: ['$PicstackAudio'],
  picstack_audio_stop: function(id) {
    var voice = PicstackAudio.voices[id];
    if (!voice) return;
    voice.stopped = true;
    if (voice.node) {
      try { voice.node.stop(); } catch (e) {}
      voice.node.disconnect();
      voice.gain.disconnect();
    }
    delete PicstackAudio.voices[id];
  },

  // The page was hidden or shown: everything holds while it is away.
  picstack_audio_set_hidden__deps: ['$PicstackAudio'],
  picstack_audio_set_hidden: function(hidden) {
    var A = PicstackAudio;
    A.hidden = !!hidden;
    if (!A.context) return;
    if (A.hidden) A.context.suspend().catch(function() {});
    else A.context.resume().catch(function() {});
  },
});
