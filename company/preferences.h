#pragma once
// Company preferences: short text values known by a code ("E20", "MNUICO"...), kept in the
// company folder's "StePref.Dat", and their definitions (label, default, per-workstation flag...)
// in the XML file the resource package names under "application_prefs".
//
// StePref.Dat is Windows-1252 text, one line per key, CR LF after each:
//     [E20]O          general value
//     [E20|VT]O       value for the parameter VT (a journal code, as a rule)
//     [E20;03]O       value of workstation 03
//     [E20|VT;03]O    value of workstation 03 for the parameter VT
// A key is matched only at the start of a line. Each write runs under an exclusive lock of the
// file, reads it, changes it and replaces it in one rename, so two workstations writing at once
// lose nothing and a crash leaves either the old file or the new one.

#include "platform/xml/document.h"

#include <QFile>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace company {

// One definition, the fields in the order the definitions file gives them.
struct TypeDefPreference
{
    QString id;
    QString section;
    qint16 niv = 0;
    QString nom;
    QString vdf;
    QString fmts;
    QString types;
    QString condition;
    bool modifs = false;
    bool visible = true;
    QString note;
    QString vue;
    bool perso = false;
    bool testervaleur = false;
};

// The definitions document, loaded at the first need and kept until Oublie().
class DefinitionsPreferences
{
public:
    // Loads the document when none is held. Without the key, or when the file cannot be
    // extracted or read, there are no definitions (defaults empty, not per workstation).
    void ChargeDefinitionsPreferences();
    // The definition element of a code (the first in depth-first order), or Nothing.
    qorxml::Element TrouveDefinition(const QString& code);
    // The record of one definition with the overrides of the edition tags applied; raises 13
    // when niv, modifs, perso or testervaleur is missing or not a number.
    TypeDefPreference ChargeDefPreferences(const qorxml::Element& definition);
    // The next definition in tree order (from the first when `courant` is Nothing); `courant`
    // moves to it. False when there is none.
    bool DefinitionSuivante(qorxml::Element& courant, TypeDefPreference& definition);
    // The default value and the per-workstation flag of a code; "" and false without a definition.
    void DefautPreference(const QString& code, QString& vdf, bool& perso);
    // Applies one override element to a record when its tag is one the package names.
    void AppliqueSpecifique(TypeDefPreference& definition, const qorxml::Element& specifique);

    bool charge() const { return m_document.has_value(); }
    // The document element, loaded when needed; Nothing without definitions.
    qorxml::Element racine()
    {
        ChargeDefinitionsPreferences();
        return m_document ? m_document->Root() : qorxml::Element();
    }
    // Drops the document: the next need loads it again (the preference window does so at load).
    void Oublie()
    {
        m_document.reset();
        m_essaye = false;
    }

private:
    std::optional<qorxml::Document> m_document;
    bool m_essaye = false;
};

// The store: the engine and the members the program calls.
class MagasinPreferences
{
public:
    // The parameter PutPref writes under; callers set it and put it back to "" afterwards.
    QString Parametre;

    // The value of a code (with a parameter when given and not empty), or its default, which is
    // then stored. "" for an empty code, without touching the file.
    QString GetPref(const QString& id, const QString& parametre = QString());
    // Stores a value under the current Parametre.
    void PutPref(const QString& id, const QString& valeur);

    // The whole engine. parPoste in and out: true, only workstation lines; false, only general
    // lines; nothing, both (general first); on return, whether the line used or written is a
    // workstation line. valeur given: a write. defaut: replaces the definition's default.
    QString MoteurPreference(const QString& code, std::optional<bool>& parPoste,
        const std::optional<QString>& valeur = std::nullopt, const std::optional<QString>& defaut = std::nullopt,
        const QString& prefixe = QString());

    // A counted handle on the file, kept for callers that bracket several calls; the engine
    // opens and closes the file itself at every call.
    void Preference_OpenFichier();
    void Preference_CloseFichier();
    bool fichierOuvert() const { return m_fichier != nullptr; }

    DefinitionsPreferences& definitions() { return m_definitions; }

    // "StePref.Dat" of the open company, as a Windows path.
    static QString cheminFichier();

    // Back to a store that never ran (tests).
    void reinitialise();

private:
    DefinitionsPreferences m_definitions;
    std::unique_ptr<QFile> m_fichier;
    int m_ouvertures = 0;
};

// The program's store.
MagasinPreferences& preferences();
inline QString GetPref(const QString& id, const QString& parametre = QString())
{
    return preferences().GetPref(id, parametre);
}
inline void PutPref(const QString& id, const QString& valeur) { preferences().PutPref(id, valeur); }

// The pure part of the engine, on the file's text (decoded), for one call: what the call returns
// and, when the file must change, its new text.
struct IssuePreference
{
    QString valeur;
    std::optional<bool> parPoste;
    std::optional<QString> nouveauTexte;
};
// `defautDefinition` gives the definition's default and per-workstation flag when needed.
IssuePreference CalculePreference(const QString& texte, const QString& code, std::optional<bool> parPoste,
    const std::optional<QString>& valeur, const std::optional<QString>& defaut, const QString& prefixe,
    const QString& poste, const std::function<void(QString&, bool&)>& defautDefinition);

// The parameter as it stands in a key: "%", "]", ";", "|" and line breaks written "%XX", so that
// no parameter can end a key early or reach another key. Codes and journal codes are unchanged.
QString ParametreDansCle(const QString& parametre);

} // namespace company
