/*
 * Turns a character typed into the register's search box into a capital, by a key table first and
 * by Unicode upper-casing otherwise.
 */
#include "search_keys.h"

#include <QString>

#include <map>

namespace smo {

std::string search_box_character(const std::string& typed) {
    static const std::map<char, const char*> russian = {
        {'Q', "Й"}, {'W', "Ц"}, {'E', "У"}, {'R', "К"}, {'T', "Е"}, {'Y', "Н"}, {'U', "Г"}, {'I', "Ш"},
        {'O', "Щ"}, {'P', "З"}, {'A', "Ф"}, {'S', "Ы"}, {'D', "В"}, {'F', "А"}, {'G', "П"}, {'H', "Р"},
        {'J', "О"}, {'K', "Л"}, {'L', "Д"}, {':', "Ж"}, {'"', "Э"}, {'Z', "Я"}, {'X', "Ч"}, {'C', "С"},
        {'V', "М"}, {'B', "И"}, {'N', "Т"}, {'M', "Ь"}, {'<', "Б"}, {'>', "Ю"},
    };
    // A Cyrillic letter takes two bytes in UTF-8 and so skips the table: й goes straight to
    // toUpper.
    if (typed.size() == 1) {
        const char c = typed[0];
        // Lower case is folded first, so q and Q both find the entry Q and give Й.
        const char key = c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
        if (auto it = russian.find(key); it != russian.end()) return it->second;
    }
    return QString::fromStdString(typed).toUpper().toStdString();
}

}  // namespace smo
