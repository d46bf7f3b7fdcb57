#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks what a user of that prefix gets:
# the program, started from another folder, finds its language files and its declension
# library; the desktop entry and the MIME type are valid and name that prefix. The build
# tree itself is checked the same way first.
# Usage: test_install.sh <build dir>
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix with space"
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$work/config/Dolmira" "$work/elsewhere"

# The build tree is a working install too: its program, started from another folder, finds
# the language files, the claim template and the declension library.
printf '[system]\r\nLanguage=Русский\r\n' > "$work/config/Dolmira/dolmira.ini"
texts="$(cd "$work/elsewhere" && XDG_CONFIG_HOME="$work/config" "$build/bin/dolmira" --print-interface-texts)"
grep -qx 'sMiFile=Файл' <<<"$texts" || fail "no Russian texts from the build tree: $(head -3 <<<"$texts")"
sqlite3 "$work/claim.dop" \
  "CREATE TABLE [division] ([ID] CHAR(36), [FirstPart] VARCHAR(255), [FirstAddress] VARCHAR(255), [SecondPart] VARCHAR(255), [SecondAddress] VARCHAR(255), CONSTRAINT [] PRIMARY KEY ([ID]));
   CREATE TABLE [property] ([ID] CHAR(36), [Description] VARCHAR(255), [ToByFirstPart] TINYINT(1), [ToBySecondPart] TINYINT(1), [PriceByFirstPart] REAL, [PriceBySecondPart] REAL, [PriceByExpert] REAL, CONSTRAINT [] PRIMARY KEY ([ID]));
   CREATE TABLE [settings] ([Version] VARCHAR(25));
   INSERT INTO settings VALUES ('1.0.0.0');
   INSERT INTO division VALUES ('1', 'Иванов Иван Иванович', 'Тверь', 'Иванова Мария Петровна', 'Москва');
   INSERT INTO property VALUES ('1', 'Дом', 1, 1, 1500, 1400, NULL);"
(cd "$work/elsewhere" && XDG_CONFIG_HOME="$work/config" "$build/bin/dolmira" --claim "$work/claim.dop" -o "$work/claim.docx") ||
  fail "the build tree's program made no claim from another folder"
unzip -p "$work/claim.docx" word/document.xml | grep -q 'Ивановым Иваном Ивановичем' ||
  fail "the claim from the build tree has no declined name"

cmake --install "$build" --prefix "$prefix" >/dev/null

# A translated text from another working folder, with the Russian language chosen.
printf '[system]\r\nLanguage=Русский\r\n' > "$work/config/Dolmira/dolmira.ini"
texts="$(cd "$work/elsewhere" && XDG_CONFIG_HOME="$work/config" "$prefix/bin/dolmira" --print-interface-texts)"
grep -qx 'sMiFile=Файл' <<<"$texts" || fail "no Russian texts from the installed program: $(head -3 <<<"$texts")"

# A missing language file is named, not silently replaced.
printf '[system]\r\nLanguage=Deutsch\r\n' > "$work/config/Dolmira/dolmira.ini"
if message="$(cd "$work/elsewhere" && XDG_CONFIG_HOME="$work/config" "$prefix/bin/dolmira" --print-interface-texts 2>&1)"; then
  fail "a missing language file was not reported"
fi
grep -q "$prefix/share/dolmira/lang/Deutsch.lng" <<<"$message" || fail "the message does not name the path: $message"

# The print plugin, which the program loads from its library folder for the report preview.
[ -f "$prefix/lib/dolmira/dolmira_print.so" ] || fail "no print plugin in $prefix/lib/dolmira"

# The declension library and its rules, from the installed library folder.
declined="$(cd "$work/elsewhere" && "$prefix/bin/padeg-decline" 'Иванов Иван Иванович' 5)"
[ "$declined" = 'Ивановым Иваном Ивановичем' ] || fail "padeg-decline gave '$declined'"

# The desktop entry names this prefix and is valid; so is the MIME type.
desktop="$prefix/share/applications/dolmira.desktop"
grep -qx "Exec=$prefix/bin/dolmira %f" "$desktop" || fail "Exec does not name the prefix: $(grep Exec "$desktop")"
grep -qx "Path=$prefix/share/dolmira" "$desktop" || fail "Path does not name the prefix"
desktop-file-validate "$desktop" || fail "desktop-file-validate"
xmllint --noout "$prefix/share/mime/packages/dolmira.xml" || fail "xmllint"
update-mime-database "$prefix/share/mime" >/dev/null || fail "update-mime-database"
# The file manager's view (GIO): a calculation by its name, and by its content when named
# otherwise; another SQLite database stays one.
schema="CREATE TABLE [division] ([ID] CHAR(36), [FirstPart] VARCHAR(255), [FirstAddress] VARCHAR(255), [SecondPart] VARCHAR(255), [SecondAddress] VARCHAR(255), CONSTRAINT [] PRIMARY KEY ([ID]));"
sqlite3 "$work/case.dop" "$schema"
cp "$work/case.dop" "$work/case.backup"
sqlite3 "$work/other.db" "CREATE TABLE notes (text);"
type_of() { XDG_DATA_HOME="$prefix/share" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$1" | sed -n 's/.*content-type: //p'; }
[ "$(type_of "$work/case.dop")" = application/x-dolmira-calculation ] || fail "case.dop is $(type_of "$work/case.dop")"
[ "$(type_of "$work/case.backup")" = application/x-dolmira-calculation ] || fail "a renamed calculation is $(type_of "$work/case.backup")"
[ "$(type_of "$work/other.db")" = application/vnd.sqlite3 ] || fail "another database is $(type_of "$work/other.db")"
for size in 16x16 32x32 48x48 256x256 scalable; do
  ls "$prefix/share/icons/hicolor/$size/mimetypes/application-x-dolmira-calculation."* >/dev/null ||
    fail "no $size icon for the file type"
done
echo "install: all checks passed"
