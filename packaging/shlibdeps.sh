#!/usr/bin/env bash
# dpkg-shlibdeps as CPack calls it, without the LibreOffice plugin (lib/dolmira/dolmira_uno.so):
# the libraries it links come with LibreOffice, which the package recommends and does not
# require. The program loads the plugin only when Writer is used.
args=()
for arg in "$@"; do
  [[ "$arg" == */dolmira_uno.so ]] || args+=("$arg")
done
exec dpkg-shlibdeps "${args[@]}"
