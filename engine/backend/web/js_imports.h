#pragma once
// Every function the module imports from the page's JavaScript, declared once: web_page.js,
// web_storage.js, web_audio.js, web_files.js and web_tab_lock.js define them (linked with
// --js-library). How values cross:
//
//   strings   in: NUL-terminated UTF-8 the callee reads before it returns. Out: a `char*` the page
//             allocated with malloc, which the caller frees; null means none.
//   arrays    with their length in elements as the next argument: the callee reads or writes no
//             more than that. One that fills an array returns how many elements it has, so that a
//             caller sees when the two sides disagree instead of reading past either end.
//   booleans  int, 1 or 0.
//
// scripts/check-modules fails when a JavaScript library defines a function that is not declared
// here, when one declared here has no definition, when an array argument comes without its length,
// or when an extern "C" declaration stands anywhere else (the module's own exports are defined
// where they are, with EMSCRIPTEN_KEEPALIVE).

extern "C" {

// The page (web_page.js).

// Writes the canvas's place and size, the pixel ratio and the safe-area insets into `out`, as
// PageGeometry::Value orders them (page_geometry.h), at most `capacity` of them; returns how many
// the page measures.
int picstack_page_geometry(const char* selector, double* out, int capacity);
// The address's query string ("?autoplay=3"), or "".
char* picstack_page_query();
// A line on the console: 0 information, 1 warning, 2 error.
void picstack_page_console(int level, const char* message);
// Vibrates in the pattern (milliseconds on, off, on...); 0 where the browser cannot.
int picstack_page_vibrate(const int* pattern, int count);
// Shows the page's message in place of the game.
void picstack_page_fail(const char* message);
// Tells the page of a moment of the start ("first-frame", "board"), which it notes with its time.
void picstack_page_event(const char* name);

// The page's localStorage (web_storage.js). Every call survives a storage that throws.

// Null when the page may use its storage; else why not.
char* picstack_storage_problem();
// The value stored under the key, or null.
char* picstack_storage_get(const char* key);
int picstack_storage_set(const char* key, const char* value);
int picstack_storage_remove(const char* key);
// The keys that begin with the prefix, as a JSON array of strings.
char* picstack_storage_keys(const char* prefix);

// Web Audio (web_audio.js).

// Null when an audio context opened; else why not.
char* picstack_audio_open();
// Starts the clip at the module's file `path` once (loop 0) or looping (1); the voice's id, 0 when
// nothing will play.
int picstack_audio_play(const char* path, double volume, int loop);
void picstack_audio_stop(int voice);
// The page was hidden (1) or shown (0): every sound holds while it is away.
void picstack_audio_set_hidden(int hidden);

// The page's files (web_files.js).

// Opens the photo picker for a picture of at most `maxBytes`; 0 where the page has none. The
// picture comes back through picstack_picture_picked.
int picstack_files_open_picker(double maxBytes);
// Copies the user folder from the module's memory to IndexedDB, in the background.
void picstack_files_save_user_folder();

// The lock across the page's tabs, taken before the module starts (web_tab_lock.js).

// 0: this tab holds it; 1: another tab does; 2: the browser gives no way to tell.
int picstack_tab_lock_state();
// Who holds it when another tab does ("another tab of this page ..."), or null.
char* picstack_tab_lock_holder();

}  // extern "C"
