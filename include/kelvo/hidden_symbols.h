// The build includes this first in every C and C++ file. The compiler reaches a symbol relative to
// the pc only when it knows it to be hidden, and -fvisibility=hidden does not cover declarations.
#pragma GCC visibility push(hidden)
