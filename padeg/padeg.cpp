// The declension engine: rules for surnames, first names and patronymics, each rule a list
// of endings (or whole words) and the change that makes each oblique case. The rules come
// from rules.json beside the library, then our own additions in rules-extra.json, which take
// precedence where they overlap.

#include "padeg.h"

#include "cp1251.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace padeg {
namespace {

using Text = std::u32string;

enum class Gender { Male, Female, Androgynous };
enum class Part { Last, First, Middle };

// A test decides whether the rule applies, then mods gives the change for the case wanted. The
// index is the case number less two, since case 1 returns the name unchanged: case 5, the
// instrumental, reads mods[3].
struct Rule {
    Gender gender = Gender::Androgynous;
    // Whole words in an exception, endings in a suffix rule. They are stored in lower case because
    // the words compared with them are lowered first.
    std::vector<Text> tests;
    std::array<Text, 5> mods; // genitive, dative, accusative, instrumental, prepositional
    bool firstWordOnly = false;
};

// Both lists keep the order in which they were loaded, and that order carries meaning: findRule
// returns the first rule that matches, not the one with the longest ending.
struct RuleSet {
    std::vector<Rule> exceptions;
    std::vector<Rule> suffixes;
};

struct Rules {
    std::map<Part, RuleSet> parts;
};

// A small JSON reader, enough for the rules files.

struct Json {
    enum Kind { Null, String, Array, Object, Other } kind = Null;
    std::string text;
    std::vector<Json> items;
    // An object's members: keys[i] names values[i]. (A vector of pairs would need Json to
    // be complete here; a vector of Json itself may hold an incomplete type.)
    std::vector<std::string> keys;
    std::vector<Json> values;

    // With duplicate keys the first one wins. A value that is not an object has no keys, so it
    // answers null. The pointer leads into this object's own vector and is good only while that
    // vector lives unchanged.
    const Json *get(const std::string &key) const
    {
        for (size_t i = 0; i < keys.size(); ++i)
            if (keys[i] == key)
                return &values[i];
        return nullptr;
    }
};

// A recursive descent reader over one string: pos moves forward through s, and any breach of the
// expected form throws, so a caller gets a whole value or none.
class JsonReader {
public:
    explicit JsonReader(std::string source) : s(std::move(source)) {}

    // Anything but blanks after the top value counts as malformed.
    Json parse()
    {
        Json value = readValue();
        skipSpace();
        if (pos != s.size())
            fail();
        return value;
    }

private:
    [[noreturn]] void fail() const { throw std::runtime_error("malformed rules file"); }
    void skipSpace()
    {
        while (pos < s.size() && std::strchr(" \t\r\n", s[pos]))
            ++pos;
    }
    // Skips blanks first, so afterwards pos stands on the returned character and the caller may
    // step over it with ++pos. Running out of input throws, which lets callers go without an end
    // check of their own.
    char peek()
    {
        skipSpace();
        if (pos >= s.size())
            fail();
        return s[pos];
    }
    void expect(char c)
    {
        if (peek() != c)
            fail();
        ++pos;
    }

    // The first character that is not blank picks the form of the value. Arrays and objects call
    // back into this method for their members, so nesting is limited by the stack.
    Json readValue()
    {
        Json v;
        switch (peek()) {
        case '"':
            v.kind = Json::String;
            v.text = readString();
            return v;
        case '[':
            v.kind = Json::Array;
            ++pos;
            // The empty array is taken here because the loop below reads a value before it looks
            // for a comma or the closing bracket.
            if (peek() == ']') {
                ++pos;
                return v;
            }
            for (;;) {
                v.items.push_back(readValue());
                if (peek() == ',') {
                    ++pos;
                    continue;
                }
                expect(']');
                return v;
            }
        case '{':
            v.kind = Json::Object;
            ++pos;
            if (peek() == '}') {
                ++pos;
                return v;
            }
            for (;;) {
                if (peek() != '"')
                    fail();
                // Key and value are pushed as a pair of steps, so keys and values stay the same
                // length and one index serves both.
                std::string key = readString();
                expect(':');
                v.keys.push_back(std::move(key));
                v.values.push_back(readValue());
                if (peek() == ',') {
                    ++pos;
                    continue;
                }
                expect('}');
                return v;
            }
        default:
            v.kind = Json::Other; // numbers, true, false, null: not used by the rules
            while (pos < s.size() && !std::strchr(",]} \t\r\n", s[pos]))
                ++pos;
            return v;
        }
    }

    std::string readString()
    {
        // Blanks before the opening quote are skipped by expect, but from here the characters are
        // read directly from s, so blanks inside the string are kept.
        expect('"');
        std::string out;
        while (pos < s.size() && s[pos] != '"') {
            char c = s[pos++];
            if (c != '\\') {
                out.push_back(c);
                continue;
            }
            if (pos >= s.size())
                fail();
            const char e = s[pos++];
            switch (e) {
            case 'n': out.push_back('\n'); break;
            case 't': out.push_back('\t'); break;
            case 'r': out.push_back('\r'); break;
            case 'b': out.push_back('\b'); break;
            case 'f': out.push_back('\f'); break;
            case 'u': {
                if (pos + 4 > s.size())
                    fail();
                const char32_t cp = char32_t(std::stoul(s.substr(pos, 4), nullptr, 16));
                pos += 4;
                out += toUtf8(Text(1, cp));
                break;
            }
            // The quote, the backslash and the slash stand for themselves after a backslash.
            default: out.push_back(e);
            }
        }
        // The loop also stops at the end of input, and then this throws for the missing closing
        // quote.
        expect('"');
        return out;
    }

    std::string s;
    size_t pos = 0;
};

// Covers Latin A-Z and two Cyrillic blocks with different distances between the cases: "А" to "Я"
// lie 0x20 below their small letters, while the block with "Ё" lies 0x50 below, so 0x401 becomes
// 0x451. One character always gives one character, so a lowered word has the same length and
// positions as the typed one, and declineWord relies on that.
char32_t lower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + 32;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    return c;
}

char32_t upper(char32_t c)
{
    if (c >= U'a' && c <= U'z')
        return c - 32;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    return c;
}

// Digits, points and hyphens have no second case here, so both functions return them unchanged and
// the test is false.
bool isLetter(char32_t c) { return lower(c) != upper(c); }

Text lowered(Text t)
{
    std::transform(t.begin(), t.end(), t.begin(), lower);
    return t;
}

bool endsWith(const Text &word, const Text &tail)
{
    return word.size() >= tail.size() && word.compare(word.size() - tail.size(), tail.size(), tail) == 0;
}

bool isVowel(char32_t c) { return Text(U"аеёиоуыэюяaeiouy").find(lower(c)) != Text::npos; }

// Two or more letters, none of them lower case: the name was typed in capitals.
bool allCapitals(const Text &word)
{
    // A single capital does not count, as it could equally be the start of an ordinary name.
    // Characters without case, such as a hyphen, are passed over.
    int letters = 0;
    for (char32_t c : word) {
        if (!isLetter(c))
            continue;
        if (lower(c) == c)
            return false;
        ++letters;
    }
    return letters >= 2;
}

Gender genderOf(const std::string &name)
{
    if (name == "male")
        return Gender::Male;
    if (name == "female")
        return Gender::Female;
    return Gender::Androgynous;
}

// Gives an empty list when the section is absent or not an array, but throws when a rule lacks its
// five endings. That exception reaches rules(), which then drops the whole load rather than keep
// part of it.
std::vector<Rule> readRules(const Json *list)
{
    std::vector<Rule> rules;
    if (!list || list->kind != Json::Array)
        return rules;
    for (const Json &item : list->items) {
        Rule rule;
        if (const Json *g = item.get("gender"))
            rule.gender = genderOf(g->text);
        // Lowered here once, so that findRule need not do it on every lookup.
        if (const Json *tests = item.get("test"))
            for (const Json &t : tests->items)
                rule.tests.push_back(lowered(fromUtf8(t.text)));
        const Json *mods = item.get("mods");
        if (!mods || mods->items.size() != 5)
            throw std::runtime_error("a rule needs five endings");
        for (size_t i = 0; i < 5; ++i)
            rule.mods[i] = fromUtf8(mods->items[i].text);
        if (const Json *tags = item.get("tags"))
            for (const Json &t : tags->items)
                rule.firstWordOnly = rule.firstWordOnly || t.text == "first_word";
        rules.push_back(std::move(rule));
    }
    return rules;
}

// Tells two failures apart: a file that cannot be opened gives nullopt, while one that opens but
// does not parse throws.
std::optional<Json> readJsonFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::stringstream buffer;
    buffer << in.rdbuf();
    return JsonReader(buffer.str()).parse();
}

std::string libraryFolder()
{
    // dladdr finds the loaded object that contains the address of an exported function, and so the
    // path of this library, whatever the working directory of the process.
    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&GetFIOPadegFSAS), &info) || !info.dli_fname)
        return ".";
    std::string path = info.dli_fname;
    const size_t slash = path.rfind('/');
    // For a library directly in the root, slash is 0 and the folder is empty, yet adding
    // "/rules.json" still gives the right path.
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// Loads rules.json and, before its rules, those of rules-extra.json. Null when rules.json
// cannot be read.
const Rules *rules()
{
    static std::once_flag once;
    static std::optional<Rules> loaded;
    // The load runs once for the process, and concurrent first callers wait for it. Exceptions are
    // caught inside the lambda, so call_once counts a failed load as done: later calls return null
    // again without reading the files anew.
    std::call_once(once, [] {
        try {
            const std::string folder = libraryFolder();
            const std::optional<Json> base = readJsonFile(folder + "/rules.json");
            if (!base)
                return;
            // May be nullopt, as the additions are optional. If the file is there but malformed,
            // the exception discards the base rules as well.
            const std::optional<Json> extra = readJsonFile(folder + "/rules-extra.json");
            Rules r;
            const std::pair<Part, const char *> names[] = {
                {Part::Last, "lastname"}, {Part::First, "firstname"}, {Part::Middle, "middlename"}};
            for (const auto &[part, name] : names) {
                RuleSet set;
                // The extra file goes first because the first match wins in findRule. The
                // precedence holds within each list: an exception from the base file still comes
                // before a suffix from the extra one.
                for (const std::optional<Json> *file : {&extra, &base}) {
                    const Json *section = *file ? (*file)->get(name) : nullptr;
                    if (!section)
                        continue;
                    for (Rule &rule : readRules(section->get("exceptions")))
                        set.exceptions.push_back(std::move(rule));
                    for (Rule &rule : readRules(section->get("suffixes")))
                        set.suffixes.push_back(std::move(rule));
                }
                // Stored even when neither file has the section, so that parts.at() finds an entry
                // for each of the three parts.
                r.parts[part] = std::move(set);
            }
            // Assigned last, after everything has been read, so loaded holds a complete set or
            // nothing.
            loaded = std::move(r);
        } catch (const std::exception &) {
            loaded.reset();
        }
    });
    return loaded ? &*loaded : nullptr;
}

// An androgynous rule serves every name, but a rule with a gender needs the same gender in the
// name.
bool genderFits(Gender rule, Gender name) { return rule == Gender::Androgynous || rule == name; }

// The word with "ё" written "е": the rules are written mostly without "ё", and a name is
// declined alike whichever way it is spelt ("Журавлёва" as "Журавлева").
Text withoutYo(Text word)
{
    // Replaces only the small letter, so the word must be lowered beforehand. The length does not
    // change.
    std::replace(word.begin(), word.end(), U'ё', U'е');
    return word;
}

// Expects word in lower case. All exceptions are tried before any suffix, so a listed whole word
// beats every ending. The result points into set, and null means that no rule applies.
const Rule *findRule(const RuleSet &set, const Text &word, Gender gender, bool firstOfCompound)
{
    const Text plain = withoutYo(word);
    for (const Rule &rule : set.exceptions) {
        // A rule tagged for the first word matches only the opening part of a hyphenated name,
        // never a name that stands alone, for which firstOfCompound is false.
        if (!genderFits(rule.gender, gender) || (rule.firstWordOnly && !firstOfCompound))
            continue;
        for (const Text &test : rule.tests)
            if (test == word || withoutYo(test) == plain)
                return &rule;
    }
    for (const Rule &rule : set.suffixes) {
        if (!genderFits(rule.gender, gender))
            continue;
        for (const Text &tail : rule.tests)
            if (endsWith(plain, withoutYo(tail)))
                return &rule;
    }
    return nullptr;
}

// Applies an ending such as "--ым" (drop two letters, append "ым") to the word as typed,
// keeping its letter case.
Text applyMod(const Text &original, const Text &mod)
{
    // A lone point marks a case in which the word does not change.
    if (mod == U".")
        return original;
    size_t drop = 0;
    while (drop < mod.size() && mod[drop] == U'-')
        ++drop;
    // The letters after the leading hyphens are the new ending, raised to capitals when the word
    // was typed so: "КРАВЕЦ" with "--цом" keeps "КРАВ" and gives "КРАВЦОМ".
    Text ending = mod.substr(drop);
    if (allCapitals(original))
        std::transform(ending.begin(), ending.end(), ending.begin(), upper);
    // The drop is capped at the length of the word, as the unsigned subtraction would otherwise
    // wrap round.
    return original.substr(0, original.size() - std::min(drop, original.size())) + ending;
}

// A surname of one syllable in -ой ("Цой", "Чой", "Хой") is a noun, not an adjective like
// "Толстой": a man's declines as "Чой" - "Чоем", a woman's not at all.
bool isShortOySurname(const Text &key)
{
    return key.size() >= 3 && endsWith(key, U"ой") && std::none_of(key.begin(), key.end() - 2, isVowel);
}

// Takes one word without hyphens and padeg from 2 to 6, since padeg - 2 indexes tables of five.
// The word comes back as typed when no rule fits it.
Text declineWord(const Text &word, Part part, Gender gender, int padeg, bool firstOfCompound)
{
    const Rules *r = rules();
    const Text key = lowered(word);
    // Checked before the rules, so that a general ending for adjectives in -ой cannot claim these
    // surnames.
    if (part == Part::Last && isShortOySurname(key)) {
        static const std::array<Text, 5> noun = {U"-я", U"-ю", U"-я", U"-ем", U"-е"};
        return gender == Gender::Female ? word : applyMod(word, noun[size_t(padeg - 2)]);
    }
    const Rule *rule = r ? findRule(r->parts.at(part), key, gender, firstOfCompound) : nullptr;
    if (!rule)
        return word;
    const Text &mod = rule->mods[size_t(padeg - 2)];
    // Surnames in -ец and -ок lose the vowel ("Кравец" - "Кравцом") only where the stem can
    // take it: "Швец" and "Кузнец" keep it, and "Стрелец" softens to "Стрельцом".
    const size_t drop = size_t(std::count(mod.begin(), mod.end(), U'-'));
    // Only a change that drops two letters removes the vowel. Rules that leave the word alone, or
    // drop a different number, go straight to the last line.
    if (part == Part::Last && drop == 2 && (endsWith(key, U"ец") || endsWith(key, U"ок"))) {
        const Text stem = key.substr(0, key.size() - 2);
        const bool clustered = stem.size() >= 2 && !isVowel(stem.back()) && !isVowel(stem[stem.size() - 2]);
        // "Швец" leaves "шв", with no vowel, and "Кузнец" leaves "кузн", with two consonants at
        // its end. Both take the endings below, which have no hyphens and so drop nothing:
        // "Кузнец" gives "Кузнеца". "Кравец" leaves "крав" and follows its rule.
        if (stem.empty() || clustered || std::none_of(stem.begin(), stem.end(), isVowel)) {
            static const std::array<Text, 5> hard = {U"а", U"у", U"а", U"ом", U"е"};
            return applyMod(word, hard[size_t(padeg - 2)]);
        }
        if (endsWith(key, U"ец") && stem.back() == U'л') {
            Text declined = applyMod(word, mod);
            // The change dropped two letters, so the kept stem ends at word.size() - 2 and the
            // soft sign goes between it and the new ending: "Стрелец" with "--ца" gives "Стрелца",
            // then "Стрельца".
            declined.insert(word.size() - 2, allCapitals(word) ? U"Ь" : U"ь");
            return declined;
        }
    }
    return applyMod(word, mod);
}

// A hyphenated name declines part by part.
Text declineName(const Text &name, Part part, Gender gender, int padeg)
{
    Text out;
    size_t start = 0;
    const bool compound = name.find(U'-') != Text::npos;
    // Runs one step past the last character, so that the final part is declined too. In
    // "Петров-Водкин" the hyphen at index 6 closes the first part, and the end of the string
    // closes the second.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i < name.size() && name[i] != U'-')
            continue;
        out += declineWord(name.substr(start, i - start), part, gender, padeg, compound && start == 0);
        if (i < name.size())
            out.push_back(U'-');
        start = i + 1;
    }
    return out;
}

// "И.", "И.И.", "И.-Б.": letters each followed by a point.
bool isInitials(const Text &word)
{
    if (word.empty() || word.back() != U'.')
        return false;
    bool letterExpected = true;
    for (char32_t c : word) {
        // A hyphen is accepted only where a letter is due, that is after a point, as in "И.-Б.".
        if (c == U'-' && letterExpected)
            continue;
        if (letterExpected != isLetter(c) && !(c == U'.' && !letterExpected))
            return false;
        letterExpected = c == U'.';
    }
    return true;
}

bool isOneOf(const Text &word, std::initializer_list<const char32_t *> words)
{
    // Compares exactly, so callers pass a lowered word.
    return std::any_of(words.begin(), words.end(), [&](const char32_t *w) { return word == w; });
}

// The gender the rules give a first name by listing it: a woman's name in a soft sign such
// as "Рахиль" says more than any ending can. Androgynous when no rule lists it.
Gender firstNameGender(const Text &first)
{
    const Rules *r = rules();
    if (!r)
        return Gender::Androgynous;
    const Text plain = withoutYo(first);
    // The first listing decides, and rules from the extra file come first here too. Only
    // exceptions are searched, since they hold whole names.
    for (const Rule &rule : r->parts.at(Part::First).exceptions)
        for (const Text &test : rule.tests)
            if (withoutYo(test) == plain)
                return rule.gender;
    return Gender::Androgynous;
}

// Goes from the strongest sign to the weakest: the particle, the patronymic, the first name, then
// the surname. Each step returns if it settles the matter, and male is the answer when none does,
// so the result is never androgynous.
Gender detectGender(const Text &last, const Text &first, const Text &middle, const Text &particle)
{
    const Text p = lowered(particle), m = lowered(middle), f = lowered(first), l = lowered(last);
    if (p == U"оглы" || p == U"улы" || p == U"уулу")
        return Gender::Male;
    if (p == U"кызы" || p == U"гызы")
        return Gender::Female;
    if (endsWith(m, U"ич"))
        return Gender::Male;
    if (endsWith(m, U"на"))
        return Gender::Female;
    if (!f.empty() && !isInitials(first)) {
        // Has to come before the ending tests, which would take a listed woman's name in a soft
        // sign for a man's.
        if (const Gender listed = firstNameGender(f); listed != Gender::Androgynous)
            return listed;
        // Men's names and short forms in -а and -я, which the next test would call female.
        if (isOneOf(f, {U"никита", U"илья", U"кузьма", U"фома", U"лука", U"савва", U"данила", U"гаврила",
                        U"фока", U"мина", U"иона", U"добрыня", U"емеля", U"муса", U"габдулла", U"шота", U"миша",
                        U"саша", U"паша", U"гоша", U"яша", U"ваня", U"петя", U"вася", U"коля", U"толя", U"дима",
                        U"вова", U"сережа", U"серёжа", U"алёша", U"алеша", U"лёша", U"леша", U"боря", U"гриша",
                        U"юра", U"витя", U"федя", U"костя", U"стёпа", U"степа", U"слава", U"жора"}))
            return Gender::Male;
        const char32_t end = f.back();
        if (end == U'а' || end == U'я')
            return Gender::Female;
        // A soft sign is no vowel, so it counts as a consonant here. A name in another vowel, such
        // as "Отто", returns neither way and leaves the decision to the surname.
        if (!isVowel(end))
            return Gender::Male;
    }
    for (const char32_t *tail : {U"ова", U"ева", U"ёва", U"ина", U"ына", U"ская", U"цкая", U"ая", U"яя"})
        if (endsWith(l, tail))
            return Gender::Female;
    return Gender::Male;
}

struct Token {
    Text text;
    bool word; // false: the blanks between words
};

// Splits the name into alternating words and blanks and loses no character, so joining the tokens
// gives back the spacing as typed. 0xA0 is the no-break space.
std::vector<Token> tokenize(const Text &name)
{
    std::vector<Token> tokens;
    for (char32_t c : name) {
        const bool blank = c == U' ' || c == U'\t' || c == 0xA0;
        // A new token starts when the kind changes: the last one is a word and this character is
        // blank, or the reverse.
        if (tokens.empty() || tokens.back().word == blank)
            tokens.push_back({Text(), !blank});
        tokens.back().text.push_back(c);
    }
    return tokens;
}

Text declineFullName(const Text &name, int padeg, std::optional<Gender> known)
{
    if (padeg == 1)
        return name;
    std::vector<Token> tokens = tokenize(name);
    // These point into tokens, so tokens must not grow or shrink from here on. Changing a word
    // through its pointer changes what the final loop joins.
    std::vector<Token *> words;
    for (Token &t : tokens)
        if (t.word)
            words.push_back(&t);
    // The surname comes first, unless initials stand before it ("Н.А. Лановая").
    size_t lastAt = 0;
    while (lastAt < words.size() && isInitials(words[lastAt]->text))
        ++lastAt;
    // Nothing but initials, or no words at all: treated as the usual order, where the initials are
    // then skipped one by one.
    if (lastAt == words.size())
        lastAt = 0;
    const bool initialsFirst = lastAt > 0;
    const auto wordAt = [&](size_t i) { return i < words.size() ? words[i]->text : Text(); };
    // Turkic patronymics: "Гусейн оглы" stays as it is.
    Text particle;
    size_t particleAt = words.size();
    // Starts at the third word, since surname and first name come before a particle.
    for (size_t i = 2; i < words.size() && !initialsFirst; ++i)
        if (isOneOf(lowered(words[i]->text), {U"оглы", U"кызы", U"улы", U"уулу", U"гызы"})) {
            particle = words[i]->text;
            particleAt = i;
        }
    // A gender given by the caller overrides every sign in the name. With initials in front only
    // the surname is left to judge by: "Н.А. Лановая" is female by its -ая.
    const Gender gender = known                ? *known
                          : initialsFirst      ? detectGender(wordAt(lastAt), Text(), Text(), Text())
                                               : detectGender(wordAt(0), wordAt(1), particle.empty() ? wordAt(2) : Text(), particle);

    if (initialsFirst) {
        words[lastAt]->text = declineName(words[lastAt]->text, Part::Last, gender, padeg);
    } else {
        const Part parts[] = {Part::Last, Part::First, Part::Middle};
        for (size_t i = 0; i < words.size() && i < 3; ++i) {
            Text &word = words[i]->text;
            // In "Мамедов Гусейн Али оглы" the particle is word 3, so word 2, "Али", is left as it
            // is. When the particle is itself word 2, the same test skips it. Words after the
            // third are never reached.
            if (isInitials(word) || (i == 2 && particleAt < words.size()))
                continue;
            word = declineName(word, parts[i], gender, padeg);
        }
    }
    Text out;
    for (const Token &t : tokens)
        out += t.text;
    return out;
}

} // namespace
} // namespace padeg

namespace {

// On entry *length is the capacity of result in bytes, and on success it becomes the length of the
// text without the terminating zero. The arguments are checked before any work, and result is
// written only on success.
int32_t decline(const char *fio, int32_t padeg, std::optional<padeg::Gender> gender, char *result, int32_t *length)
{
    if (padeg < 1 || padeg > 6)
        return PADEG_BAD_CASE;
    if (!length || *length < 0 || (!result && *length > 0))
        return PADEG_BUFFER_SMALL;
    // The nominative returns the name unchanged and so works even without the rules files.
    if (padeg != 1 && !padeg::rules())
        return PADEG_NO_RULES;
    // A null name is read as an empty one, and the result is then empty too.
    const std::u32string name = padeg::decodeCp1251(fio ? std::string_view(fio) : std::string_view());
    const std::string declined = padeg::encodeCp1251(padeg::declineFullName(name, padeg, gender));
    const int32_t size = int32_t(declined.size());
    if (size > *length) {
        // The capacity that holds the result and its terminating zero, for the caller to try again.
        *length = size + 1;
        return PADEG_BUFFER_SMALL;
    }
    if (size > 0) // with a capacity of 0 the buffer may be null
        std::memcpy(result, declined.data(), declined.size());
    // The zero is written only if there is room for it. With a capacity of 10, a text of 9 bytes
    // gets one, while a text of 10 bytes succeeds without it, so the caller must go by *length.
    if (size < *length)
        result[size] = '\0';
    *length = size;
    return PADEG_OK;
}

} // namespace

extern "C" __attribute__((visibility("default"))) int32_t GetFIOPadegFSAS(const char *fio, int32_t padeg, char *result,
                                                                          int32_t *length)
{
    // With no gender passed, detectGender works it out from the name.
    return decline(fio, padeg, std::nullopt, result, length);
}

extern "C" __attribute__((visibility("default"))) int32_t GetFIOPadegFSASSex(const char *fio, int32_t sex,
                                                                             int32_t padeg, char *result,
                                                                             int32_t *length)
{
    // The sex is checked before anything else, so an unknown value is reported even when the case
    // or the buffer is wrong as well.
    switch (sex) {
    case PADEG_SEX_FROM_NAME: return decline(fio, padeg, std::nullopt, result, length);
    case PADEG_SEX_MALE: return decline(fio, padeg, padeg::Gender::Male, result, length);
    case PADEG_SEX_FEMALE: return decline(fio, padeg, padeg::Gender::Female, result, length);
    default: return PADEG_BAD_GENDER;
    }
}
