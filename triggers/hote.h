#pragma once
// The host object of the trigger scripts ("TheGlobalObject", its members global): files and paths,
// INI settings, the registry, the persistent variables, dates, XML documents, SQL reads, external
// commands, message boxes, mail, closing the program, the context `Ctx` and the information keys
// of `GetInfo` (the workstation's facts through `SystemePoste`, which tests replace).
//
// Scripts are outside input: a file member reaches only files below the program folder, the data
// folder and the trigger folder (`CheminAutorise`, else error 70); SQL is one SELECT statement
// (`VerifieSelect`, else error 5); a program is started without a shell.

#include "platform/script/moteurscript.h"
#include "platform/web/http.h"
#include "platform/win/systeme.h"
#include "triggers/contexte.h"
#include "triggers/web.h"

#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace declencheurs {

// The workstation's facts the information keys read.
class SystemePoste
{
public:
    virtual ~SystemePoste();
    virtual win::EtatMemoire Memoire();
    // Total and free bytes of the file system holding the folder (a Linux path); false when unknown.
    virtual bool Disque(const QString& dossier, std::uint64_t& total, std::uint64_t& libre);
    virtual QString Utilisateur();
    virtual QString Ordinateur();
    // The first non-loopback IPv4 address the host name resolves to, else the first such address of
    // the interfaces; "" when none.
    virtual QString AdresseIP();
    virtual win::VersionSysteme Version();
};

class MessageHtml;
class DclClsScriptHost;

// One member of the host: its name (upper case), the number of arguments it takes, what it does.
struct MembreHote
{
    QString nom;
    int minimum = 0;
    int maximum = 0;
    vbscript::Valeur (*appel)(DclClsScriptHost& hote, QList<vbscript::Valeur>& args) = nullptr;
};

class DclClsScriptHost : public vbscript::ObjetScript
{
public:
    DclClsScriptHost();
    ~DclClsScriptHost() override;

    QString Nom() const override { return QStringLiteral("DclClsScriptHost"); }
    bool APourMembre(const QString& membre) const override;
    vbscript::Valeur Appelle(const QString& membre, QList<vbscript::Valeur>& args) override;

    DclClsContext& Ctx() { return *m_contexte; }
    const std::shared_ptr<DclClsContext>& contexte() const { return m_contexte; }

    // The information key's value as text ("" for an unknown key).
    QString GetInfo(const QString& info);
    // The HTTP status of the last request; 0 when none answered.
    qint16 HTTPStatus() const { return m_statut; }
    // A POST of the fields (none when absent) to the address: the answer's text, nothing when no
    // answer came.
    std::optional<QString> SendHttpRequest(const QString& adresse, const std::optional<ChampsWeb>& champs);
    // The bounds of every request and page read (tests shorten the delay).
    web::LimitesHttp& LimitesHttp() { return m_limitesHttp; }
    // The message window recorded under "_htmlwin" in the context, none when no window is open.
    std::shared_ptr<MessageHtml> FenetreMessage() const;

    void DefinitSysteme(std::shared_ptr<SystemePoste> systeme) { m_systeme = std::move(systeme); }
    SystemePoste& Systeme() { return *m_systeme; }

    // The members, the engine's own dialogs last: the one table `Appelle` dispatches on.
    static const std::vector<MembreHote>& Membres();

private:
    QString infoLogiciel(const QString& cle);
    void showHtmlMessage(const QList<vbscript::Valeur>& args);

    std::shared_ptr<DclClsContext> m_contexte;
    std::shared_ptr<SystemePoste> m_systeme;
    qint16 m_statut = 0;
    web::LimitesHttp m_limitesHttp;
    // Worked out the first time a LOGICIEL key needs them.
    std::optional<QString> m_dateExe;
    std::optional<QString> m_identOrdi;
};

// The members' names (upper case), in the table's order.
const QStringList& MembresHote();

// At the first occurrence of the separator: `tete` gets what is before, `texte` keeps what follows.
bool SepareDebut(QString& texte, QString& tete, QChar separateur = QLatin1Char('/'));
// A relative name longer than 2 characters under the program folder; any other name unchanged.
QString GetAbsolutePath(const QString& nom);
// The Linux path of a name a script gives, after GetAbsolutePath, when it lies below the program
// folder, the data folder or the trigger folder once "..", links and case are resolved; nothing
// otherwise.
std::optional<QString> CheminAutorise(const QString& nom);
// The same, raising error 70 when the path is refused.
QString CheminScript(const QString& nom);
// Raises error 5 unless the text is one SELECT statement that only reads (no INTO, no second
// statement, no comment).
void VerifieSelect(const QString& sql);
// The first value of the first row of that SELECT (Null when it gives none), once VerifieSelect
// has let it through: only its first row is read, however many the query would give.
vb::Variant PremiereValeurSelect(const QString& sql);
// Replaces Cherche in Txt until it no longer occurs; bounded (see hote.cpp).
QString ReplaceText(const QString& texte, const QString& cherche, const QString& remplace);

// A registry path: the root's handle, the key and the value name.
struct CheminRegistre
{
    std::uint32_t racine = 0;
    QString cle;
    QString valeur;
};
CheminRegistre AnalyseCheminRegistre(const QString& chemin, const QString& cleProduit);
// The root key named (compared in capitals); 0 for any other text.
std::uint32_t RacineRegistre(const QString& nom);

// VBScript's MsgBox (buttons and icon as its constants, the answer as vbOK... vbNo) and InputBox
// (the text typed, "" when cancelled), through the screen.
int MsgBoxScript(const QString& message, int boutons, const QString& titre);
QString InputBoxScript(const QString& message, const QString& titre, const QString& defaut);

// ShowMessage's entries: the actions and the captions of "action:caption;caption...".
struct BoutonsMessage
{
    QStringList actions;
    QStringList legendes;
};
BoutonsMessage CoupeBoutons(const QString& boutons);

} // namespace declencheurs
