// The words of a command line, and the comma-separated lists in their values.
#pragma once

char* stub_skip_white_space(char* text);

// Takes the argument that begins at `text`, which is neither NUL nor white space, and ends its name
// and its value by writing NULs. White space between double quotes belongs to the argument; quotes
// around the argument or around its value are dropped. `*value` is null when there is no "=".
// Returns where the next argument begins.
char* stub_split_next_argument(char* text, char** name, char** value);

bool stub_is_end_of_item(const char* position);

// The item after the one that `position` lies in, or the list's end.
const char* stub_next_item(const char* position);

// Whether one whole item of the list equals the word.
bool stub_option_list_has(const char* list, const char* word);
