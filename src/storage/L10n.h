#pragma once
#include <QString>
#include <QStringList>

// The language of the texts the program composes itself ("fr" or "en"), decided
// once at first use and then fixed for the process: a change of the user's
// preferred languages is seen after a relaunch.
namespace L10n {
// "en" when the program offers English and English is the user's first
// preferred language; "fr" otherwise.
QString language();
bool isEnglish();
// Replaces the language for the rest of the process (self-checks set it and
// write the former value back). Anything but "en" means "fr".
void setLanguage(const QString& language);

// The rule behind language(): `offered` are the languages the program ships,
// `preferred` the user's languages in order (such as "en-GB", "de", "fr_FR").
QString decide(const QStringList& offered, const QStringList& preferred);
// The languages the program ships: French always, English when its table is built in.
QStringList offeredLanguages();

// Loads the English interface table when the program language is English. Call it
// once the application object exists; it returns whether a table was installed.
bool installTranslator();
// Takes the English table out again (tests that switched the language).
void removeTranslator();
// The English text of a French source from the built-in tables, whatever the
// program language; the source itself when no table has it.
QString englishText(const char* context, const QString& source);

// Loads Qt's own table for the program language (the buttons of message boxes, the
// file dialogs): Qt's French translation, from Qt's translations folder, when the
// program speaks French; Qt speaks English without a table. Returns whether one
// is installed.
bool installQtTranslator();
void removeQtTranslator();
}
