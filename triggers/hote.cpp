// The trigger scripts' host object (hote.h).

#include "triggers/hote.h"

#include "core/etat.h"
#include "core/fichiers.h"
#include "core/ini.h"
#include "core/langagemessage.h"
#include "core/modbase.h"
#include "core/msgboite.h"
#include "core/registre.h"
#include "core/servicesecran.h"
#include "dialogs/saisie.h"
#include "platform/codepage/codepage.h"
#include "platform/script/documentxml.h"
#include "platform/vb/dates.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"
#include "platform/win/chemins.h"
#include "platform/win/processus.h"
#include "platform/win/profil.h"
#include "print/courriel.h"
#include "session/commandes.h"
#include "session/ressource.h"
#include "session/versions.h"
#include "triggers/declencheurs.h"
#include "triggers/messagehtml.h"
#include "triggers/variables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace declencheurs {

// The context sits behind a shared pointer because CTX hands it to scripts as an object value,
// which shares its ownership.
DclClsScriptHost::DclClsScriptHost()
    : m_contexte(std::make_shared<DclClsContext>())
    , m_systeme(std::make_shared<SystemePoste>())
{
}

DclClsScriptHost::~DclClsScriptHost() = default;

namespace {

    // The most a file member moves, in bytes or characters.
    constexpr qint64 TailleMaxFichier = 16 * 1024 * 1024;
    // ShellExecute's answers: above 32 when the target was handed over.
    constexpr int SE_ERR_FNF = 2, SE_ERR_NOASSOC = 31, SE_OK = 42;
    const QString TitreMail = QStringLiteral("Envoi de Mail");

    // An omitted argument or an index past the end gives the default, so members can ask for an
    // optional argument without testing it first. An object or an array raises a type error, and
    // Null becomes empty text instead of reaching CStr.
    QString texteArgument(const QList<vbscript::Valeur>& args, int i, const QString& defaut = {})
    {
        if (i >= args.size() || args.at(i).manquant) return defaut;
        if (args.at(i).estObjet || args.at(i).tableau) vb::leveErreur(vb::ErrTypeIncompatible);
        return vb::IsNull(args.at(i).v) ? QString() : vb::CStr(args.at(i).v);
    }

    // Both tests are needed: an argument can be absent from the list, or hold a place in it and be
    // marked as missing.
    bool present(const QList<vbscript::Valeur>& args, int i)
    {
        return i < args.size() && !args.at(i).manquant;
    }

    // Both bounds are included. A place marked as missing still counts, since only the list's size
    // is looked at.
    void nombre(const QList<vbscript::Valeur>& args, int minimum, int maximum)
    {
        if (args.size() < minimum || args.size() > maximum) vb::leveErreur(vb::ErrNombreArguments);
    }

    // The index is not tested: the caller relies on the member's minimum or on present(). The
    // reference points into args, so it must not be used once that argument has been replaced.
    const vb::Variant& valeurArgument(const QList<vbscript::Valeur>& args, int i)
    {
        if (args.at(i).estObjet || args.at(i).tableau) vb::leveErreur(vb::ErrTypeIncompatible);
        return args.at(i).v;
    }

    // In REGKEYGET the kind of the default value, seen through this test, chooses between reading
    // a number and reading text.
    bool estEntier(const vb::Variant& v) { return v.kind() == vb::Kind::Integer || v.kind() == vb::Kind::Long; }

    // dt as a date: the argument itself is replaced (ByRef).
    vb::Variant enDate(QList<vbscript::Valeur>& args, int i)
    {
        // The assignment replaces the value that v refers to, so the answer is read again from
        // args. Replacing the argument is also what lets the script's own variable become a date.
        const vb::Variant& v = valeurArgument(args, i);
        if (v.kind() != vb::Kind::Date) args[i] = vbscript::Valeur(vb::Variant(vb::CDate(v)));
        return args.at(i).v;
    }

    // dt plus (n minus that part of dt) units of the interval; an unknown interval leaves dt as it is.
    vb::Variant fixePartie(const QString& intervalle, double n, const vb::Variant& dt)
    {
        try {
            // With "m", n = 3 and a date in December, 3 - 12 moves the date back 9 months. A value
            // beyond the usual range carries over: month 14 from December adds 2 months and lands
            // in February of the next year.
            const int actuel = vb::DatePart(intervalle, dt);
            return vb::Variant(vb::DateAdd(intervalle, n - actuel, dt));
        } catch (const vb::Erreur&) {
            return dt;
        }
    }

    // The key under which AnalyseCheminRegistre places a path that names no root. Both parts come
    // from GetInfo at each call, so nothing is kept between calls.
    QString cleProduit(DclClsScriptHost& hote)
    {
        return QStringLiteral("HKEY_LOCAL_MACHINE\\Software\\") + hote.GetInfo(QStringLiteral("logiciel/editeur")) + u'\\'
            + hote.GetInfo(QStringLiteral("logiciel/nomlogiciel"));
    }

    // A program's parameters cut as VB's Shell reads a command line: blanks separate, double quotes group.
    QStringList argumentsProgramme(const QString& parametres) { return win::motsLigneDeCommande(parametres); }

    bool estAdresse(const QString& cible)
    {
        for (const char* prefixe : { "http:", "https:", "mailto:" })
            if (cible.startsWith(QLatin1String(prefixe), Qt::CaseInsensitive)) return true;
        return false;
    }

    // Tries an address, then a document, then a program, and answers in ShellExecute's manner: 42
    // when the target was handed over, 31 when the desktop did not take the address or document,
    // and 2 when there is nothing to start or the start failed. Scripts can keep the usual test
    // for an answer above 32.
    int execCommande(const QString& cible, const QString& parametres)
    {
        if (cible.trimmed().isEmpty()) return SE_ERR_FNF;
        if (estAdresse(cible)) return core::ecran().OuvreAdresse(cible) ? SE_OK : SE_ERR_NOASSOC;
        // A document of the three folders opens with its program; an executable file starts.
        const std::optional<QString> fichier = CheminAutorise(cible);
        if (fichier && QFileInfo(*fichier).isFile() && !QFileInfo(*fichier).isExecutable())
            return core::ecran().OuvreFichierBureau(*fichier) ? SE_OK : SE_ERR_NOASSOC;
        // An executable file of the permitted folders is started by its resolved path; another
        // target is looked up by TrouveProgramme, whose empty answer means not found. The
        // parameters serve only here, since addresses and documents take none.
        const QString programme = fichier && QFileInfo(*fichier).isExecutable() ? *fichier : win::TrouveProgramme(cible);
        if (programme.isEmpty()) return SE_ERR_FNF;
        return win::LanceProgramme(programme, argumentsProgramme(parametres)) != 0 ? SE_OK : SE_ERR_FNF;
    }

    // The box answers with a button number counted from 1, while the lists count from 0. With
    // "5:Oui;Non", the first button raises event "5" and returns "5"; the second returns "-1" and
    // raises nothing. An answer outside the list gives empty text.
    QString showMessage(const QString& titre, const QString& message, const QString& boutons)
    {
        const BoutonsMessage b = CoupeBoutons(boutons);
        const int presse = core::MsgBoite(message, titre, b.legendes.join(u';'));
        if (presse < 1 || presse > b.actions.size()) return {};
        const QString action = b.actions.at(presse - 1);
        // An action can be empty, as in ":Oui", and "-1" stands for a button without one; neither
        // raises an event. The event is raised before the function returns, so its effects come
        // before the script's next statement.
        if (!action.isEmpty() && action != QLatin1String("-1")) DeclencheEvenement(action);
        return action;
    }

    bool sendMail(const QString& adresse, const QString& sujet, const QString& contenu, const QString& pieces)
    {
        print::MessageMail m;
        m.sujet = sujet.left(print::LongueurSujetMail);
        // The body is never empty: without content it is one blank followed by the line end.
        m.corps = (contenu.isEmpty() ? QStringLiteral(" ") : contenu) + QStringLiteral("\r\n");
        if (!adresse.trimmed().isEmpty()) m.destinataires << adresse.trimmed();
        for (const QString& piece : pieces.split(u';')) {
            if (piece.isEmpty()) continue;
            // An attachment outside the permitted folders, or one that is not a file, is left out
            // without an error, and the mail goes on with the others.
            const std::optional<QString> chemin = CheminAutorise(piece);
            if (chemin && QFileInfo(*chemin).isFile()) m.fichiers << *chemin;
        }
        return print::LanceMail(m, TitreMail);
    }

    // Default and escape both point at the single button, index 0, so Enter and Escape alike close
    // the box.
    void alerte(const QString& message)
    {
        core::BoiteMessage boite;
        boite.titre = core::programme().TitreApplication;
        boite.texte = message;
        boite.boutons = QStringList { QStringLiteral("OK") };
        boite.defaut = 0;
        boite.echap = 0;
        core::MsgBoite(boite);
    }

    // The file of FileIniGet/FileIniSet, when one is given.
    QString fichierIni(const QList<vbscript::Valeur>& args, int i)
    {
        // A given name goes through CheminScript, so a refused path raises an error before the
        // file is read or written. Empty text means that no file argument was passed.
        return present(args, i) ? CheminScript(texteArgument(args, i)) : QString();
    }

    // The context variable that holds the open message window. showHtmlMessage sets it and removes
    // it, CLOSEHTMLMESSAGE removes it earlier, and FenetreMessage reads it.
    const QString NomFenetreMessage = QStringLiteral("_htmlwin");

    // Names and values taken two by two from an array's lowest index; nothing for another value.
    std::optional<ChampsWeb> champsTableau(const vbscript::Valeur& v)
    {
        if (!v.tableau) return std::nullopt;
        ChampsWeb champs;
        const auto& e = v.tableau->elements;
        // An object, a nested array or Null becomes empty text instead of an error, so one odd
        // element does not lose the other pairs.
        const auto texte = [](const vbscript::Valeur& x) {
            return x.estObjet || x.tableau || vb::IsNull(x.v) ? QString() : vb::CStr(x.v);
        };
        // An unpaired last element is ignored: five elements give two pairs. Written as i + 1 <
        // size, the test also holds for an empty array, where size - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < e.size(); i += 2)
            champs.append({ texte(e.at(i)), texte(e.at(i + 1)) });
        return champs;
    }

    // FormToVars' array: names at even indexes from 0, values at odd ones.
    vbscript::Valeur tableauChamps(const ChampsWeb& champs)
    {
        auto t = std::make_shared<vbscript::Tableau>();
        // This is the highest index, not the count: three fields make six elements and a bound of
        // 5, and no fields give -1, an empty array.
        t->bornes = { static_cast<int>(champs.size() * 2 - 1) };
        for (const auto& [nom, valeur] : champs) {
            t->elements.emplace_back(vb::Variant(nom));
            t->elements.emplace_back(vb::Variant(valeur));
        }
        vbscript::Valeur r;
        r.tableau = std::move(t);
        return r;
    }

} // namespace

// Each entry gives a name in capitals, the least and greatest number of arguments, and the body.
// The table is built once and shared by all hosts, so a body receives its host as a parameter
// instead of capturing it. Appelle checks the count first, which lets a body read any argument
// below its minimum without a test.
const std::vector<MembreHote>& DclClsScriptHost::Membres()
{
    // Defined in a member so that the members' bodies reach the host's private state.
    static const std::vector<MembreHote> table {
        // ---------------------------------------------------------------- files
        { QStringLiteral("GETABSOLUTEPATH"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(GetAbsolutePath(texteArgument(args, 0)));
            } },
        { QStringLiteral("FILEEXISTS"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // A path outside the permitted folders answers False here, where the members that
                // use CheminScript raise "Permission refusée".
                const std::optional<QString> chemin = CheminAutorise(texteArgument(args, 0));
                return vb::Variant(chemin && core::FichierExiste(*chemin));
            } },
        { QStringLiteral("GETFILEDATE"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(core::DateFichier(CheminScript(texteArgument(args, 0))));
            } },
        { QStringLiteral("GETFILECONTENT"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const QString chemin = CheminScript(texteArgument(args, 0));
                // Tested before reading, so a file that is too large is never brought into memory.
                // A file of exactly 16 MB passes.
                if (QFileInfo(chemin).size() > TailleMaxFichier)
                    vb::leveErreur(vb::ErrMemoireInsuffisante, QStringLiteral("Le fichier dépasse 16 Mo"));
                return vb::Variant(core::LitFichier(chemin));
            } },
        { QStringLiteral("SETFILECONTENT"), 2, 2,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const QString chemin = CheminScript(texteArgument(args, 0));
                const vb::Variant& valeur = valeurArgument(args, 1);
                // The limit is measured on the value's text form, before the file is touched, so a
                // refused text leaves the old content in place.
                if (vb::CStr(valeur).size() > TailleMaxFichier)
                    vb::leveErreur(vb::ErrMemoireInsuffisante, QStringLiteral("Le texte dépasse 16 Mo"));
                core::EcritFichier(chemin, valeur);
                return {};
            } },
        { QStringLiteral("REMOVEFILE"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                try {
                    const std::optional<QString> chemin = CheminAutorise(texteArgument(args, 0));
                    if (!chemin || !core::FichierExiste(*chemin)) return vb::Variant(false);
                    QFile::remove(*chemin);
                    return vb::Variant(true);
                } catch (const vb::Erreur&) {
                    return vb::Variant(false);
                }
            } },
        { QStringLiteral("GETDCLPATH"), 0, 0,
            [](DclClsScriptHost&, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                const QString fichier = FichierDeclencheur();
                // With no trigger file the answer is empty text, not a lone backslash. Otherwise
                // the folder ends with a backslash, so a script can append a file name directly.
                if (fichier.isEmpty()) return vb::Variant(QString());
                return vb::Variant(core::AvecAntislash(core::CheminSansFichier(win::cheminWindows(fichier))));
            } },
        // ---------------------------------------------------------------- settings and registry
        { QStringLiteral("GETINFO"), 1, 1,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(h.GetInfo(texteArgument(args, 0)));
            } },
        { QStringLiteral("FILEINIGET"), 2, 3,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const QString section = texteArgument(args, 0), cle = texteArgument(args, 1);
                // Without a third argument the program's own settings are read. With one, the
                // named file is read with a size limit of 500, and an absent key and an empty
                // value both give False, since n is 0 in either case.
                if (!present(args, 2)) return vb::Variant(core::LitIni(section, cle));
                QString lu;
                const int n
                    = win::GetPrivateProfileString(section, cle, QString(), lu, 500, fichierIni(args, 2));
                return n > 0 ? vb::Variant(lu.left(n)) : vb::Variant(false);
            } },
        { QStringLiteral("FILEINISET"), 3, 4,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const QString section = texteArgument(args, 0), cle = texteArgument(args, 1),
                              valeur = texteArgument(args, 2);
                // The program's own settings answer True once written, while a named file answers
                // with the result of the write.
                if (!present(args, 3)) {
                    core::EcritIni(section, cle, vb::Variant(valeur));
                    return vb::Variant(true);
                }
                return vb::Variant(win::WritePrivateProfileString(section, cle, valeur, fichierIni(args, 3)));
            } },
        { QStringLiteral("REGKEYGET"), 1, 2,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // A path that begins with no known root is placed under the product's key.
                const CheminRegistre r = AnalyseCheminRegistre(texteArgument(args, 0), cleProduit(h));
                // The default also chooses how the value is read: an Integer or Long asks for a
                // DWORD, another kind for text. With no default the reading is text and an absent
                // value gives empty text.
                const vb::Variant defaut
                    = present(args, 1) ? valeurArgument(args, 1) : vb::Variant(QString());
                if (r.racine == 0) return defaut;
                if (estEntier(defaut))
                    return vb::Variant(static_cast<qint32>(
                        core::LitRegistreDword(r.racine, r.cle, r.valeur, vb::CLng(defaut))));
                return vb::Variant(core::LitRegistre(r.racine, r.cle, r.valeur, vb::CStr(defaut)));
            } },
        { QStringLiteral("REGKEYSET"), 2, 2,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const CheminRegistre r = AnalyseCheminRegistre(texteArgument(args, 0), cleProduit(h));
                const vb::Variant& valeur = valeurArgument(args, 1);
                if (r.racine != 0 && estEntier(valeur))
                    core::EcritRegistreDword(r.racine, r.cle, r.valeur, vb::CLng(valeur));
                return {};
            } },
        // ---------------------------------------------------------------- persistent variables
        { QStringLiteral("PROPGET"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // PROPGET, PROPSET, PROPREMOVE and PROPEXISTS all normalise the name the same way,
                // so a variable written by one is found by the others. A new member over these
                // variables has to do the same.
                return LitVariablePersistante(vb::Variant(NormaliseNomVariable(texteArgument(args, 0))));
            } },
        { QStringLiteral("PROPSET"), 2, 2,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const QString nom = NormaliseNomVariable(texteArgument(args, 0));
                const vb::Variant& valeur = valeurArgument(args, 1);
                // Only a string is measured. The test comes before the write, so a value that is
                // too long leaves the variable as it was.
                if (valeur.isString() && valeur.texteBrut().size() > LongueurMaxValeur)
                    vb::leveErreur(14,
                        QStringLiteral("Une variable persistente ne peut dépasser %1 caractères")
                            .arg(LongueurMaxValeur));
                EcritVariablePersistante(nom, valeur);
                return {};
            } },
        { QStringLiteral("PROPREMOVE"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // Removal is a write of an empty value, through the same call as PROPSET.
                EcritVariablePersistante(NormaliseNomVariable(texteArgument(args, 0)), {});
                return {};
            } },
        { QStringLiteral("PROPCLEAR"), 0, 0,
            [](DclClsScriptHost&, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                ViderVariablesPersistantes();
                return {};
            } },
        { QStringLiteral("PROPEXISTS"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(ExisteVariablePersistante(NormaliseNomVariable(texteArgument(args, 0))));
            } },
        // ---------------------------------------------------------------- dates
        { QStringLiteral("SETDATEPART"), 3, 3,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const QString intervalle = texteArgument(args, 0);
                const double n = vb::CDbl(valeurArgument(args, 1));
                // With "d", 1 and 15/03/2020, 1 - 15 moves the date back 14 days to 01/03/2020.
                // The result is put back into the third argument as well as returned, so the
                // script's variable changes too. dt is a copy because args[2] is overwritten on
                // the next line.
                const vb::Variant dt = enDate(args, 2);
                args[2] = vbscript::Valeur(fixePartie(intervalle, n, dt));
                return args.at(2).v;
            } },
        { QStringLiteral("CREATEDATE"), 3, 3,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const double j = vb::CDbl(valeurArgument(args, 0)), mois = vb::CDbl(valeurArgument(args, 1)),
                             annee = vb::CDbl(valeurArgument(args, 2));
                // Starts from VB's day zero, 30/12/1899, and corrects one part at a time. For 15,
                // 2, 2020: the year gives 30/12/2020, the month step of -10 is held to the end of
                // February, 29/02/2020, and the day step of 15 - 29 = -14 gives 15/02/2020. The
                // day must come last, because the month step can change it.
                vb::Variant d(vb::DateVB(0.0));
                d = fixePartie(QStringLiteral("yyyy"), annee, d);
                d = fixePartie(QStringLiteral("m"), mois, d);
                return fixePartie(QStringLiteral("d"), j, d);
            } },
        { QStringLiteral("SETHOUR"), 4, 4,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // The first argument becomes a date if it was not one, but the new time is only in
                // the returned value, unlike SETDATEPART, which also stores its result in the
                // argument.
                vb::Variant d = enDate(args, 0);
                d = fixePartie(QStringLiteral("h"), vb::CDbl(valeurArgument(args, 1)), d);
                d = fixePartie(QStringLiteral("n"), vb::CDbl(valeurArgument(args, 2)), d);
                return fixePartie(QStringLiteral("s"), vb::CDbl(valeurArgument(args, 3)), d);
            } },
        // ---------------------------------------------------------------- other members
        { QStringLiteral("CREATEXMLDOCUMENT"), 0, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                vbscript::ReglesDocumentXml regles;
                // Gives the document object the same path rule as the file members: a path outside
                // the permitted folders raises an error.
                regles.RegleChemin = [](const QString& chemin, bool) { return CheminScript(chemin); };
                auto document = std::make_shared<vbscript::DocumentXmlScript>(std::move(regles));
                const QString racine = texteArgument(args, 0);
                if (!racine.isEmpty()) {
                    QList<vbscript::Valeur> a { vbscript::Valeur(vb::Variant(racine)) };
                    // The root element is made through the object's own script members: the
                    // element that CREATEELEMENT returns becomes the argument of APPENDCHILD.
                    // Without a root name the script gets an empty document.
                    QList<vbscript::Valeur> b { document->Appelle(QStringLiteral("CREATEELEMENT"), a) };
                    document->Appelle(QStringLiteral("APPENDCHILD"), b);
                }
                return vbscript::Valeur::depuisObjet(document);
            } },
        { QStringLiteral("ALERT"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                alerte(texteArgument(args, 0));
                return vb::Variant(vb::Null);
            } },
        { QStringLiteral("EXECACTION"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                DeclencheEvenement(texteArgument(args, 0));
                return {};
            } },
        { QStringLiteral("NBOPEN"), 0, 0,
            [](DclClsScriptHost&, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                return vb::Variant(static_cast<qint16>(NombreOuvertures()));
            } },
        { QStringLiteral("CTX"), 0, 0,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                return vbscript::Valeur::depuisObjet(h.m_contexte);
            } },
        { QStringLiteral("EXECCOMMAND"), 1, 2,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // The parameters are optional: texteArgument gives empty text for an absent second
                // argument.
                return vb::Variant(
                    static_cast<qint32>(execCommande(texteArgument(args, 0), texteArgument(args, 1))));
            } },
        { QStringLiteral("EXECSQL"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const QString sql = texteArgument(args, 0);
                return PremiereValeurSelect(sql);
            } },
        { QStringLiteral("STRCRYPT"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(session::CrypteTexte(texteArgument(args, 0)));
            } },
        { QStringLiteral("STRDECRYPT"), 1, 1,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(session::DecrypteTexte(texteArgument(args, 0)));
            } },
        { QStringLiteral("REPLACETEXT"), 3, 3,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(
                    ReplaceText(texteArgument(args, 0), texteArgument(args, 1), texteArgument(args, 2)));
            } },
        { QStringLiteral("SHOWMESSAGE"), 3, 3,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // An error in reading the arguments, in the box or in the event raised by the
                // button ends here, and the script sees the same empty text as for a box without
                // an answer.
                try {
                    return vb::Variant(
                        showMessage(texteArgument(args, 0), texteArgument(args, 1), texteArgument(args, 2)));
                } catch (const vb::Erreur&) {
                    return vb::Variant(QString());
                }
            } },
        { QStringLiteral("QUIT"), 0, 0,
            [](DclClsScriptHost&, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                // Where no opener is registered under this name, the call does nothing.
                if (session::OuvreurEnregistre(QStringLiteral("QuitteProgramme")))
                    session::OuvreFenetreParNom(QStringLiteral("QuitteProgramme"));
                return {};
            } },
        { QStringLiteral("SENDMAIL"), 4, 4,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // An argument of the wrong type gives False like a mail that failed, so a script
                // tests a single answer.
                try {
                    return vb::Variant(sendMail(texteArgument(args, 0), texteArgument(args, 1),
                        texteArgument(args, 2), texteArgument(args, 3)));
                } catch (const vb::Erreur&) {
                    return vb::Variant(false);
                }
            } },
        // ---------------------------------------------------------------- the web members
        { QStringLiteral("HTTPSTATUS"), 0, 0,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                // The status left by this host's last SendHttpRequest.
                return vb::Variant(h.m_statut);
            } },
        { QStringLiteral("SENDHTTPREQUEST"), 1, 2,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const std::optional<QString> reponse = h.SendHttpRequest(
                    texteArgument(args, 0), present(args, 1) ? champsTableau(args.at(1)) : std::nullopt);
                // Without a response the script gets Empty, which it can tell from a response
                // whose text is empty.
                return reponse ? vbscript::Valeur(vb::Variant(*reponse)) : vbscript::Valeur();
            } },
        { QStringLiteral("FORMATURL"), 1, 2,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // A second argument that is not an array counts as no fields, not as an error.
                return vb::Variant(FormatURL(texteArgument(args, 0),
                    present(args, 1) ? champsTableau(args.at(1)).value_or(ChampsWeb {}) : ChampsWeb {}));
            } },
        { QStringLiteral("SHOWHTMLMESSAGE"), 4, 5,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                h.showHtmlMessage(args);
                return {};
            } },
        // The members over the message window: none open, they do nothing; errors are ignored.
        { QStringLiteral("GETHTMLDOCUMENT"), 0, 0,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                const std::shared_ptr<MessageHtml> fenetre = h.FenetreMessage();
                // With no window the answer is still an object value, Nothing, so a script can
                // test it with "Is Nothing".
                return fenetre ? vbscript::Valeur::depuisObjet(fenetre->ObjetDocument())
                               : vbscript::Valeur::depuisObjet(nullptr);
            } },
        { QStringLiteral("GETHTMLWINDOW"), 0, 0,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                const std::shared_ptr<MessageHtml> fenetre = h.FenetreMessage();
                return fenetre ? vbscript::Valeur::depuisObjet(fenetre->ObjetFenetre()) : vbscript::Valeur();
            } },
        { QStringLiteral("CLOSEHTMLMESSAGE"), 0, 0,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                // The shared pointer held here keeps the window's logic alive after its context
                // variable has been removed.
                const std::shared_ptr<MessageHtml> fenetre = h.FenetreMessage();
                if (fenetre) fenetre->Ferme();
                h.m_contexte->RemoveVar(NomFenetreMessage);
                return {};
            } },
        { QStringLiteral("FORMTOVARS"), 1, 1,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const std::shared_ptr<MessageHtml> fenetre = h.FenetreMessage();
                // The argument is turned into a page element only when there is a window to look
                // it up in. With no window or no answer from it, the script gets Empty instead of
                // an array.
                const std::optional<ChampsWeb> champs
                    = fenetre ? fenetre->FormToVars(fenetre->ElementDe(args.at(0))) : std::nullopt;
                return champs ? tableauChamps(*champs) : vbscript::Valeur();
            } },
        { QStringLiteral("FILLHTMLTAG"), 1, 3,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const std::shared_ptr<MessageHtml> fenetre = h.FenetreMessage();
                try {
                    if (fenetre)
                        fenetre->FillHTMLTag(
                            fenetre->ElementDe(args.at(0)), texteArgument(args, 1), texteArgument(args, 2));
                } catch (const vb::Erreur&) {
                }
                return {};
            } },
        { QStringLiteral("FILLHTMLFORM"), 1, 1,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                const std::shared_ptr<MessageHtml> fenetre = h.FenetreMessage();
                try {
                    if (fenetre) fenetre->FillHTMLForm(fenetre->ElementDe(args.at(0)));
                } catch (const vb::Erreur&) {
                }
                return {};
            } },
        { QStringLiteral("FILLHTMLFORMS"), 0, 0,
            [](DclClsScriptHost& h, QList<vbscript::Valeur>&) -> vbscript::Valeur {
                const std::shared_ptr<MessageHtml> fenetre = h.FenetreMessage();
                try {
                    if (fenetre) fenetre->FillHTMLForms();
                } catch (const vb::Erreur&) {
                }
                return {};
            } },
        // ---------------------------------------------------------------- the engine's dialogs
        { QStringLiteral("MSGBOX"), 1, 3,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                // No second argument gives 0: a single OK button and no icon.
                const int boutons = present(args, 1) ? vb::CInt(valeurArgument(args, 1)) : 0;
                return vb::Variant(static_cast<qint16>(
                    MsgBoxScript(texteArgument(args, 0), boutons, texteArgument(args, 2))));
            } },
        { QStringLiteral("INPUTBOX"), 1, 3,
            [](DclClsScriptHost&, QList<vbscript::Valeur>& args) -> vbscript::Valeur {
                return vb::Variant(
                    InputBoxScript(texteArgument(args, 0), texteArgument(args, 1), texteArgument(args, 2)));
            } },
    };
    return table;
}

// Drawn from the table itself, so a member added there appears here without a second list to
// maintain. The lambda runs once, on the first call.
const QStringList& MembresHote()
{
    static const QStringList liste = [] {
        QStringList noms;
        for (const MembreHote& m : DclClsScriptHost::Membres())
            noms << m.nom;
        return noms;
    }();
    return liste;
}

// An exact comparison: names are expected in capitals, as the table writes them.
bool DclClsScriptHost::APourMembre(const QString& membre) const
{
    return MembresHote().contains(membre);
}

// The argument count is checked before the body runs, since the bodies index args without testing
// their required arguments. args is not const because a body may replace an argument, as
// SETDATEPART does. An unknown name ends in an error, so each path either returns a value or
// raises.
vbscript::Valeur DclClsScriptHost::Appelle(const QString& membre, QList<vbscript::Valeur>& args)
{
    for (const MembreHote& m : Membres()) {
        if (m.nom != membre) continue;
        nombre(args, m.minimum, m.maximum);
        return m.appel(*this, args);
    }
    vb::leveErreur(vb::ErrMethodeNonGeree);
}

// ---------------------------------------------------------------- the message window and HTTP

std::shared_ptr<MessageHtml> DclClsScriptHost::FenetreMessage() const
{
    // Gives null when the variable holds no object or an object of another class, which the
    // members over the window treat as no window open.
    const vbscript::Valeur v = m_contexte->GetVar(NomFenetreMessage);
    return v.estObjet ? std::dynamic_pointer_cast<MessageHtml>(v.objet) : nullptr;
}

// The window's values all come from the arguments before anything opens, so a bad size or a wrong
// type ends the call with no window shown. The fifth argument is optional and empty by default.
// The window's logic is recorded in the context before it is opened, because a modal opening holds
// this call until the window closes, and scripts run meanwhile find it through FenetreMessage.
void DclClsScriptHost::showHtmlMessage(const QList<vbscript::Valeur>& args)
{
    try {
        auto fenetre = std::make_shared<MessageHtml>();
        fenetre->Titre = texteArgument(args, 0);
        fenetre->AdresseInitiale = texteArgument(args, 1);
        fenetre->LargeurPixels = vb::CInt(valeurArgument(args, 2));
        fenetre->HauteurPixels = vb::CInt(valeurArgument(args, 3));
        fenetre->ActionChargement = texteArgument(args, 4);
        fenetre->limites = m_limitesHttp;
        // Without a scope (a condition script) the window is not recorded.
        m_contexte->SetVar(NomFenetreMessage, vbscript::Valeur::depuisObjet(fenetre));
        core::ecran().OuvreFenetre(*fenetre, core::OuvertureModale);
        // Whoever still holds the object after the modal display then sees it as closed.
        fenetre->Fermee = true;
    } catch (const vb::Erreur&) {
    }
    // Outside the try, so the name is also removed when an error cut the opening short.
    m_contexte->RemoveVar(NomFenetreMessage);
}

std::optional<QString> DclClsScriptHost::SendHttpRequest(const QString& adresse, const std::optional<ChampsWeb>& champs)
{
    // Cleared first, so a request that raises an error does not leave the status of the one before
    // it.
    m_statut = 0;
    // Characters beyond ASCII go as Windows-1252 bytes: the encodings leave them as they are.
    const QByteArray corps = champs ? codepage::toCp1252(CorpsFormulaire(*champs)) : QByteArray();
    // Without fields the request is still a POST, with an empty body.
    const web::ReponseHttp r = web::Poste(QUrl(adresse), corps, m_limitesHttp);
    m_statut = static_cast<qint16>(r.statut);
    if (!r.recue) return std::nullopt;
    return web::DecodeTexte(r.corps, r.charset);
}

// ---------------------------------------------------------------- paths

bool SepareDebut(QString& texte, QString& tete, QChar separateur)
{
    // "5:Oui" cut at ":" gives "5" in tete and leaves "Oui" in texte; later separators stay in
    // texte. When there is none, both texts are left untouched, which CoupeBoutons counts on to
    // keep the whole entry as a caption.
    const qsizetype i = texte.indexOf(separateur);
    if (i < 0) return false;
    tete = texte.left(i);
    texte = texte.mid(i + 1);
    return true;
}

// Only a relative name is placed under the program's folder: "a.txt" gets the folder in front,
// while "C:\x.txt", "\x.txt" and "/x.txt" come back unchanged. So does a name of one or two
// characters. Nothing is checked here; that is CheminAutorise's work.
QString GetAbsolutePath(const QString& nom)
{
    if (nom.size() > 2 && !nom.startsWith(u'/') && !nom.startsWith(u'\\') && nom.at(1) != u':')
        return core::programme().RepProgramme + u'\\' + nom;
    return nom;
}

namespace {

    // The real path of a Linux path, whether it exists or not: its nearest existing folder resolved
    // (links, ".."), then the names below it, none of which may be "." or "..".
    QString cheminReel(const QString& chemin)
    {
        QString courant = QDir::cleanPath(chemin);
        QStringList reste;
        // Climbs until something exists, keeping the names passed on the way in their order. For
        // "/d/new/a.txt" with only "/d" present, reste holds "new" and "a.txt", which are added
        // again to the real path of "/d". A file about to be created can thus be judged by its
        // folder.
        while (!courant.isEmpty() && !QFileInfo::exists(courant)) {
            const QFileInfo i(courant);
            reste.prepend(i.fileName());
            const QString parent = i.path();
            // A path whose parent is itself has nothing above it to try, so the loop ends with no
            // answer instead of turning for ever.
            if (parent == courant) return {};
            courant = parent;
        }
        QString reel = QFileInfo(courant).canonicalFilePath();
        if (reel.isEmpty()) return {};
        for (const QString& nom : reste) {
            // These names are below the last folder that exists, so the disk cannot resolve them;
            // a dotted one is refused rather than interpreted.
            if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String("..")) return {};
            reel += u'/' + nom;
        }
        return reel;
    }

    // Expects chemin already resolved by cheminReel and resolves the root too, since two spellings
    // of one folder would not compare. A root that is blank or does not exist contains nothing.
    // The added "/" keeps "/data2/x" from counting as inside "/data".
    bool sous(const QString& chemin, const QString& racineWindows)
    {
        if (racineWindows.trimmed().isEmpty()) return false;
        const QString racine = QFileInfo(win::cheminLinux(racineWindows)).canonicalFilePath();
        if (racine.isEmpty()) return false;
        return chemin == racine || chemin.startsWith(racine.endsWith(u'/') ? racine : racine + u'/');
    }

} // namespace

// The single rule for the files a script may name: make the name absolute, turn it into a Linux
// path, resolve it, then compare it with the permitted folders. The answer is the resolved path,
// and callers must use that one, because it is the path that was compared. A refusal is an empty
// optional, not an error.
std::optional<QString> CheminAutorise(const QString& nom)
{
    // A zero character is refused because system calls end a path there, so the name checked and
    // the name opened would differ.
    if (nom.trimmed().isEmpty() || nom.contains(QChar(0))) return std::nullopt;
    const QString linux = win::cheminLinux(GetAbsolutePath(nom));
    if (linux.isEmpty() || !QDir::isAbsolutePath(linux)) return std::nullopt;
    const QString reel = cheminReel(linux);
    if (reel.isEmpty()) return std::nullopt;
    const auto& p = core::programme();
    // The program folder and the data folder are always tried; the trigger folder counts only
    // while a package is open.
    if (sous(reel, p.RepProgramme) || sous(reel, p.RepDonnees)) return reel;
    // The trigger folder is the open package's working folder.
    if (session::RessourceOuverte() && sous(reel, DossierDeclencheurs())) return reel;
    return std::nullopt;
}

// For members that cannot go on without the path: a refusal becomes an error that stops the script
// unless it handles it. The message repeats the name as the script gave it, not the resolved path.
QString CheminScript(const QString& nom)
{
    const std::optional<QString> chemin = CheminAutorise(nom);
    if (!chemin) vb::leveErreur(vb::ErrPermissionRefusee, QStringLiteral("Permission refusée : %1").arg(nom));
    return *chemin;
}

// ---------------------------------------------------------------- SQL

void VerifieSelect(const QString& sql)
{
    // Raises and does not return, so the loop below needs no exit of its own after a refusal.
    const auto refuse = [&] {
        vb::leveErreur(vb::ErrAppelIncorrect, QStringLiteral("Seule une requête de lecture (SELECT) est permise"));
    };
    QString t = sql.trimmed();
    // One final semicolon is allowed; removing it here lets the loop refuse the others outside
    // literals and bracketed names.
    if (t.endsWith(u';')) t.chop(1);
    // The words outside literals and bracketed names.
    QString mots;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // A literal or a bracketed name becomes one blank, so SELECT 'a;b' FROM [INTO] is
        // accepted. A doubled quote, as in 'it''s', reads as two literals side by side and gives
        // the same result. One left open is refused, since where the words begin again could not
        // be known.
        if (c == u'\'' || c == u'"' || c == u'[' || c == u'`') {
            const QChar fin = c == u'[' ? QChar(u']') : c;
            const qsizetype j = t.indexOf(fin, i + 1);
            if (j < 0) refuse();
            mots += u' ';
            i = j;
            continue;
        }
        // A semicolon here would separate two statements.
        if (c == u';') refuse();
        // Comment marks are refused altogether, because the words of a comment would otherwise be
        // counted as words of the query.
        if ((c == u'-' && i + 1 < t.size() && t.at(i + 1) == u'-') || (c == u'/' && i + 1 < t.size() && t.at(i + 1) == u'*'))
            refuse();
        // Capitals make the tests below independent of case. Other signs become blanks, so
        // "SELECT*" still gives the word SELECT, while the underscore is kept and INTO_STOCK
        // remains one word that is not INTO.
        mots += c.isLetterOrNumber() || c == u'_' ? c.toUpper() : QChar(u' ');
    }
    const QStringList liste = mots.split(u' ', Qt::SkipEmptyParts);
    // The first word must be SELECT, so a query that opens with another keyword is refused, even
    // one that only reads.
    if (liste.isEmpty() || liste.first() != QLatin1String("SELECT")) refuse();
    // One SELECT writes: the one that makes a table (SELECT ... INTO).
    if (liste.contains(QLatin1String("INTO"))) refuse();
}

vb::Variant PremiereValeurSelect(const QString& sql)
{
    VerifieSelect(sql);
    // The final semicolon has to go because the query is put between parentheses: "SELECT a FROM
    // t;" becomes "SELECT TOP 1 * FROM (SELECT a FROM t)".
    QString t = sql.trimmed();
    if (t.endsWith(u';')) t.chop(1);
    // The query read as a table of which only the first row is asked: the data engine then stops
    // at that row (a sort keeps only its best row) rather than reading the query's rows in lots.
    return core::ValeurRequete(QStringLiteral("SELECT TOP 1 * FROM (%1)").arg(t));
}

// ---------------------------------------------------------------- texts

namespace {
    constexpr qsizetype TailleMaxTexte = 16 * 1024 * 1024; // the engine's longest string
} // namespace

QString ReplaceText(const QString& texte, const QString& cherche, const QString& remplace)
{
    // Nothing to look for: nothing changes. A replacement holding what is looked for would never
    // end: one pass, left to right. Otherwise the result is looked at again from its start, at
    // most as many times as the text has characters, plus one.
    if (cherche.isEmpty() || !texte.contains(cherche)) return texte;
    // Replacing "a" by "aa" in "aba" gives "aabaa"; looking at the result again would find "a"
    // each time.
    if (remplace.contains(cherche)) return core::RemplaceTexte(texte, cherche, remplace);
    QString r = texte;
    // With "aa" replaced by "a", "aaaa" becomes "aaa", then "aa", then "a". Each turn searches
    // from the start, so an occurrence formed where the replacement meets its neighbours is found
    // too. The limit on the turns ends the loop even if occurrences keep forming.
    for (qsizetype tours = 0; tours <= texte.size(); ++tours) {
        const qsizetype i = r.indexOf(cherche);
        if (i < 0) break;
        r.replace(i, cherche.size(), remplace);
        // Tested at each turn, so a text that keeps growing stops at the first step beyond the
        // limit; 14 is VB's error for lack of string space.
        if (r.size() > TailleMaxTexte) vb::leveErreur(14);
    }
    return r;
}

// Builds two lists of the same length, so a button's position finds its caption and its action.
// "5:Oui;;Non" gives the captions "Oui" and "Non" with the actions "5" and "-1"; the empty entry
// makes no button. Only the first colon separates, so "5:Oui: tout" has the caption "Oui: tout".
BoutonsMessage CoupeBoutons(const QString& boutons)
{
    BoutonsMessage b;
    for (const QString& entree : boutons.split(u';')) {
        if (entree.isEmpty()) continue;
        QString legende = entree, action;
        if (SepareDebut(legende, action, u':')) b.actions << action;
        else b.actions << QStringLiteral("-1");
        b.legendes << legende;
    }
    return b;
}

// ---------------------------------------------------------------- registry

std::uint32_t RacineRegistre(const QString& nom)
{
    // The order matters: a name's position is added to 0x80000000 to give Windows' predefined
    // handle, so HKEY_LOCAL_MACHINE, at position 2, gives 0x80000002. Another name, abbreviations
    // such as HKLM included, gives 0, which stands for no root.
    static const char* racines[] = { "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS",
        "HKEY_PERFORMANCE_DATA", "HKEY_CURRENT_CONFIG", "HKEY_DYN_DATA" };
    const QString n = nom.toUpper();
    for (std::uint32_t i = 0; i < std::size(racines); ++i)
        if (n == QLatin1String(racines[i])) return 0x80000000u + i;
    return 0;
}

// Cuts a path into root, key and value name. A path that does not begin with a known root and a
// backslash gets the product's key in front: "Options\Taille" becomes the value "Taille" of the
// key "Options" under the product's key.
CheminRegistre AnalyseCheminRegistre(const QString& chemin, const QString& cleProduit)
{
    QString reste = chemin, tete;
    CheminRegistre r;
    if (SepareDebut(reste, tete, u'\\') && (r.racine = RacineRegistre(tete)) != 0) {
    } else {
        // Rebuilt from chemin, because the attempt above may already have cut the first name off
        // reste.
        reste = cleProduit + u'\\' + chemin;
        SepareDebut(reste, tete, u'\\');
        r.racine = RacineRegistre(tete);
    }
    // The last name is the value. With a root and a single name, as in
    // "HKEY_CURRENT_USER\Software", that name is the key and the value name stays empty.
    const qsizetype dernier = reste.lastIndexOf(u'\\');
    if (dernier < 0) {
        r.cle = reste;
    } else {
        r.cle = reste.left(dernier);
        r.valeur = reste.mid(dernier + 1);
    }
    return r;
}

int MsgBoxScript(const QString& message, int boutons, const QString& titre)
{
    // VBScript's sets of buttons and the answer each button gives.
    struct Jeu
    {
        // Parallel lists: the caption at a position goes with the answer at the same position.
        QStringList legendes;
        QList<int> reponses;
    };
    // Indexed by the low three bits of the buttons argument, so the order of the rows is part of
    // the script's interface.
    static const Jeu jeux[] = {
        { { QStringLiteral("OK") }, { 1 } },
        { { QStringLiteral("OK"), QStringLiteral("Annuler") }, { 1, 2 } },
        { { QStringLiteral("&Abandonner"), QStringLiteral("&Réessayer"), QStringLiteral("&Ignorer") }, { 3, 4, 5 } },
        { { QStringLiteral("&Oui"), QStringLiteral("&Non"), QStringLiteral("Annuler") }, { 6, 7, 2 } },
        { { QStringLiteral("&Oui"), QStringLiteral("&Non") }, { 6, 7 } },
        { { QStringLiteral("&Réessayer"), QStringLiteral("Annuler") }, { 4, 2 } },
    };
    // The six sets are numbered 0 to 5; 6 and 7 fall back on the OK button alone.
    const int n = boutons & 7;
    const Jeu& jeu = jeux[n <= 5 ? n : 0];
    core::BoiteMessage boite;
    boite.titre = titre.isEmpty() ? core::programme().TitreApplication : titre;
    boite.texte = message;
    boite.boutons = jeu.legendes;
    // Bits 8 and 9 choose the default button: 256 gives index 1 and 512 index 2. It is held to the
    // last button, so 512 with Oui and Non gives index 1.
    boite.defaut = std::min<int>((boutons >> 8) & 3, static_cast<int>(jeu.legendes.size()) - 1);
    // Escape answers Cancel where there is one, OK when it is alone.
    boite.echap = static_cast<int>(jeu.reponses.indexOf(2));
    // Sets without Cancel and with several buttons, such as Oui and Non, keep -1: Escape has no
    // answer there.
    if (boite.echap < 0 && jeu.legendes.size() == 1) boite.echap = 0;
    // The icon is read from its own bits, apart from the button set and the default: 36 is 32 + 4,
    // the question icon with Oui and Non. A value outside the four cases shows no icon.
    switch (boutons & 0x70) {
    case 16:
        boite.icone = core::IconeMessage::Critique;
        break;
    case 32:
        boite.icone = core::IconeMessage::Question;
        break;
    case 48:
        boite.icone = core::IconeMessage::Avertissement;
        break;
    case 64:
        boite.icone = core::IconeMessage::Information;
        break;
    default:
        break;
    }
    const int presse = core::MsgBoite(boite);
    // MsgBoite counts buttons from 1. An answer outside the set takes Escape's answer, and where
    // Escape has none it is 1, the value of OK.
    return presse >= 1 && presse <= jeu.reponses.size() ? jeu.reponses.at(presse - 1) : (boite.echap >= 0 ? jeu.reponses.at(boite.echap) : 1);
}

// A cancelled entry and a confirmed empty one both give empty text, so a script cannot tell them
// apart. An empty entry may be confirmed because videPermis is set.
QString InputBoxScript(const QString& message, const QString& titre, const QString& defaut)
{
    dialogs::DemandeSaisie demande;
    demande.legende = titre.isEmpty() ? core::programme().TitreApplication : titre;
    demande.libelle = message;
    demande.texte = defaut;
    demande.videPermis = true;
    if (!core::ecran().OuvreFenetre(demande, core::OuvertureModale) || !demande.valide) return {};
    return demande.texte;
}

} // namespace declencheurs
