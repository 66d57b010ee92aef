// The page's files, as web_files.cpp uses them: the photo picker, and the user folder kept in
// IndexedDB. Linked into the module with --js-library.
mergeInto(LibraryManager.library, {
  // Opens the photo picker (a hidden <input type=file accept=image/*>: on a phone, the camera and the
  // gallery). The picture is written to /tmp/picked-picture and handed to picstack_picture_picked;
  // one over maxBytes is refused before it is read. A browser lets a page open the picker only
  // shortly after a touch or click, which the settings button's release is.
  picstack_files_open_picker__deps: ['$FS'],
  picstack_files_open_picker: function(maxBytes) {
    var input = document.getElementById('picture-picker');
    if (!input) {
      input = document.createElement('input');
      input.type = 'file';
      input.accept = 'image/*';
      input.id = 'picture-picker';
      input.hidden = true;
      document.body.appendChild(input);
      input.addEventListener('change', function () {
        var file = input.files && input.files[0];
        // Cleared, so that the same photo picked again is another change.
        input.value = '';
        if (!file) return;
        var limit = Number(input.dataset.maxBytes);
        var hand = function (path, problem) {
          Module.ccall('picstack_picture_picked', null, ['string', 'string', 'string'], [path, file.name, problem]);
        };
        if (file.size > limit) {
          hand('', 'it is ' + file.size + ' bytes; pictures may be at most ' + Math.floor(limit / 1048576) + ' MiB');
          return;
        }
        file.arrayBuffer().then(function (bytes) {
          var path = '/tmp/picked-picture';
          FS.writeFile(path, new Uint8Array(bytes));
          hand(path, '');
        }, function (error) {
          hand('', 'the browser could not read it (' + (error && error.message || error) + ')');
        });
      });
    }
    input.dataset.maxBytes = String(maxBytes);
    try {
      input.click();
    } catch (e) {
      console.warn('[warning] the photo picker did not open (' + e + ')');
      return 0;
    }
    return 1;
  },

  // Copies the user folder to IndexedDB; a failure is told on the console (what was written stays
  // in memory for this visit).
  picstack_files_save_user_folder__deps: ['$FS'],
  picstack_files_save_user_folder: function() {
    FS.syncfs(false, function (error) {
      if (error) console.warn('[warning] the user folder could not be saved in the browser\'s storage (' + error + ')');
    });
  },
});
