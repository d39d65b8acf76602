/*
 * Lets a client drive account, journal and analytic post objects by member name, turning names and
 * variant arguments into calls on typed record objects. A read, write or call arrives in the
 * common class, which answers the shared members itself and passes other names to virtual hooks; a
 * hook returns false for a name it does not know, and membreInconnu ends the search. Results that
 * travel through arguments are written back into the argument list, which is how they reach the
 * client. The last function registers a factory for each kind of object.
 */
#include "server/objetsparnom.h"

#include "core/valeurs.h"
#include "platform/vb/erreur.h"
#include "server/clsana.h"
#include "server/clscompte.h"
#include "server/clsjournal.h"
#include "server/serveur.h"

#include <optional>

namespace server {
namespace {

    using Arguments = QList<vb::Variant>;

    // An optional argument: missing, or given Empty.
    bool present(const Arguments& a, int i)
    {
        // A list that is too short and an Empty in the middle both count as not given, so a client
        // can skip one argument and still give a later one. Null is not Empty and counts as given.
        return i < a.size() && !a.at(i).isEmpty();
    }

    QString texteArg(const Arguments& a, int i)
    {
        return present(a, i) ? core::TexteOuVide(a.at(i)) : QString();
    }

    // "vDebit(2)" gives "vDebit" and 2.
    bool indexe(const QString& membre, QString& nom, int& indice)
    {
        const int ouvre = membre.indexOf(u'(');
        // Refuses a name without an opening parenthesis and one that starts with it, as no member
        // name would be left.
        if (ouvre <= 0 || !membre.endsWith(u')')) return false;
        bool ok = false;
        // For "vDebit(2)" the parenthesis is at 6 and the size is 9, so mid takes 9 - 6 - 2 = 1
        // character, "2". Empty or non-numeric brackets make toInt fail, and the callers then
        // treat the whole text as a plain member name.
        indice = membre.mid(ouvre + 1, membre.size() - ouvre - 2).trimmed().toInt(&ok);
        nom = membre.left(ouvre);
        return ok;
    }

    bool est(const QString& membre, const char* nom)
    {
        return estMembre(membre, QLatin1StringView(nom));
    }

    // The members the three classes share.
    class ObjetCommun : public ObjetAutomation
    {
    public:
        ResultatMembre lit(const QString& m) override
        {
            QString nom;
            int i = 0;
            // Tested first, so a name with an index is settled by litIndexe and does not reach the
            // plain names below.
            if (indexe(m, nom, i)) {
                Arguments a { vb::Variant(i) };
                return litIndexe(nom, a);
            }
            ObjetEnregistrement& o = objet();
            if (est(m, "IsClasseInitialisee")) return vb::Variant(o.IsClasseInitialisee());
            if (est(m, "vAffMessage")) return vb::Variant(o.vAffMessage());
            if (est(m, "VErreur")) return vb::Variant(o.VErreur());
            if (est(m, "Meserreur")) return vb::Variant(o.Meserreur());
            if (est(m, "vMot")) return vb::Variant(o.vMot());
            if (est(m, "vFeminin")) return vb::Variant(o.vFeminin());
            if (est(m, "NomTable")) return vb::Variant(o.NomTable());
            if (est(m, "QorListeSql")) return vb::Variant(o.QorListeSql());
            // The cast gives the client a 16-bit Integer. The value is the last index, not the
            // count, so -1 means that there are no supplementary fields.
            if (est(m, "vRubSupMax")) return vb::Variant(static_cast<qint16>(o.vRubSupMax()));
            // Both names are accepted but give Nothing: the shared cursor is not handed to the
            // client.
            if (est(m, "vTable") || est(m, "GetFeuille")) return ResultatMembre::deObjet(nullptr);
            vb::Variant v;
            // Asked after the shared names, so a derived class cannot change the meaning of a
            // shared name by answering it in litValeur.
            if (litValeur(m, v)) return v;
            // This call must not return: nothing follows it here to supply a result, and after the
            // indexed branch of ecrit a return would go on to the plain names.
            membreInconnu(m);
        }

        void ecrit(const QString& m, const vb::Variant& v) override
        {
            QString nom;
            int i = 0;
            if (indexe(m, nom, i)) {
                // setRubSup ignores an index outside the slots, so such a write changes nothing
                // and raises no error.
                if (est(nom, "vRubSup")) return objet().setRubSup(i, v);
                if (ecritIndexe(nom, i, v)) return;
                membreInconnu(m);
            }
            // The client writes this as a property although the record has it as a method; the
            // state is read back under another name, vAffMessage.
            if (est(m, "SetMessage")) return objet().SetMessage(vb::CBool(v));
            if (est(m, "ClientQor")) return objet().setClientQor(vb::CBool(v));
            if (ecritValeur(m, v)) return;
            membreInconnu(m);
        }

        // Tries the shared methods, then the class's own methods, then an indexed read, and last a
        // plain read, so a property called without arguments still answers. Changing that order
        // can change which member a name reaches.
        ResultatMembre appelle(const QString& m, Arguments& a) override
        {
            ObjetEnregistrement& o = objet();
            if (est(m, "ClasseInit")) return vb::Variant(o.ClasseInit());
            if (est(m, "Init")) {
                verifieArguments(a, 0, 2, m);
                QString id = texteArg(a, 0);
                // Left without a value when the client gives no mode, which differs from mode 0:
                // Init then chooses creation for an empty identifier and reading otherwise.
                std::optional<int> mode;
                if (present(a, 1)) mode = vb::CInt(a.at(1));
                const bool r = o.Init(id, mode);
                // Init may change the identifier, as in mode 3, where it returns the code it took.
                // The copy goes back to the client even when the load returns false; with no
                // argument there is no place to put it.
                if (!a.isEmpty()) a[0] = vb::Variant(id);
                return vb::Variant(r);
            }
            if (est(m, "Existe")) return vb::Variant(o.Existe(texteArg(a, 0)));
            if (est(m, "LitModif")) return vb::Variant(o.LitModif(texteArg(a, 0)));
            if (est(m, "LitCree")) return vb::Variant(o.LitCree(texteArg(a, 0)));
            if (est(m, "Positionne")) return vb::Variant(o.Positionne(texteArg(a, 0)));
            if (est(m, "NextFreeCode")) return vb::Variant(o.NextFreeCode(texteArg(a, 0)));
            if (est(m, "Maj"))
                return vb::Variant(static_cast<qint16>(o.Maj(present(a, 0) && vb::CBool(a.at(0)))));
            if (est(m, "Ecrit")) return vb::Variant(o.Ecrit());
            if (est(m, "FROMQORIMPR")) return vb::Variant(0);
            if (est(m, "vRubSup")) {
                verifieArguments(a, 1, 1, m);
                return o.vRubSup(vb::CInt(a.at(0)));
            }
            vb::Variant r;
            if (appelleMembre(m, a, r)) return r;
            // An indexed property read as a call: vDebit(2).
            if (a.size() == 1 && litIndexeValeur(m, static_cast<int>(core::ValNum(a.at(0))), r)) return r;
            if (a.isEmpty()) return lit(m);
            membreInconnu(m);
        }

    protected:
        virtual ObjetEnregistrement& objet() = 0;
        // These hooks return true when the name is theirs, even if they leave the result
        // untouched, and false to let the caller go on looking.
        virtual bool litValeur(const QString& m, vb::Variant& v) = 0;
        virtual bool ecritValeur(const QString& m, const vb::Variant& v) = 0;
        // The last three hooks answer false by default, so a class without indexed values or
        // methods of its own need not override them; ObjetPoste leaves out the two indexed ones.
        virtual bool litIndexeValeur(const QString&, int, vb::Variant&) { return false; }
        virtual bool ecritIndexe(const QString&, int, const vb::Variant&) { return false; }
        virtual bool appelleMembre(const QString&, Arguments&, vb::Variant&) { return false; }

    private:
        ResultatMembre litIndexe(const QString& nom, const Arguments& a)
        {
            const int i = vb::CInt(a.at(0));
            if (est(nom, "vRubSup")) return objet().vRubSup(i);
            vb::Variant v;
            if (litIndexeValeur(nom, i, v)) return v;
            membreInconnu(nom);
        }
    };

    // ---------------------------------------------------------------------------------------
    // Accounts

    struct NomOption
    {
        const char* nom;
        ClsCompte::Option option;
        bool unPourVrai; // read as 1 for True (else -1)
    };
    // Reads and writes both go through this table, so one row serves both. A set vCLet reads as
    // the number 1, while a set vSLet reads as the Boolean True, which converts to -1; unset,
    // either one reads as the number 0. A client that compares with 1 therefore depends on the
    // last column.
    const NomOption kNomsOptions[] = {
        { "vCEch", ClsCompte::CEch, true },
        { "vCLet", ClsCompte::CLet, true },
        { "vCAna", ClsCompte::CAna, true },
        { "vCCum", ClsCompte::CCum, true },
        { "vCEnc", ClsCompte::CEnc, true },
        { "vSEch", ClsCompte::SEch, false },
        { "vSLet", ClsCompte::SLet, false },
        { "vSAna", ClsCompte::SAna, false },
        { "vSGelD", ClsCompte::SGelD, false },
        { "vSGelC", ClsCompte::SGelC, false },
        { "vSQte", ClsCompte::SQte, false },
        { "vRLet", ClsCompte::RLet, false },
        { "vRPoint", ClsCompte::RPoint, false },
    };
    struct NomTiers
    {
        const char* nom;
        ClsCompte::Tiers tiers;
    };
    // Also shared by reads and writes, here as text. Names and enumerators do not always match:
    // vTEmail goes to Internet and vTIdent to Identifiant. vTrib is not in this table because it
    // takes an index and is handled with the indexed members.
    const NomTiers kTiers[] = {
        { "vTCivi", ClsCompte::Civilite },
        { "vTInter", ClsCompte::Interlocuteur },
        { "vTAdr1", ClsCompte::Adresse },
        { "vTAdr2", ClsCompte::Suite },
        { "vTCp", ClsCompte::CodeP },
        { "vTVille", ClsCompte::Ville },
        { "vTPays", ClsCompte::Pays },
        { "vTTel", ClsCompte::Tel },
        { "vTTelMobile", ClsCompte::TelMobile },
        { "vTFax", ClsCompte::Fax },
        { "vTEmail", ClsCompte::Internet },
        { "vTSiteInternet", ClsCompte::SiteInternet },
        { "vTIdent", ClsCompte::Identifiant },
        { "vTCodeRgl", ClsCompte::CodeRgl },
        { "vTCodeGest", ClsCompte::CodeGest },
        { "vTDomi", ClsCompte::Domi },
        { "vTHsPlace", ClsCompte::HsPlace },
    };

    class ObjetCompte : public ObjetCommun
    {
    protected:
        ObjetEnregistrement& objet() override { return c; }

        bool litValeur(const QString& m, vb::Variant& v) override
        {
            // Reading LitPremier, LitSuivant or CumulMaj runs the method, so a read is not always
            // free of effects; appelleMembre knows the same names, so they answer in either form.
            // vTva leaves in single precision although its write takes a double.
            if (est(m, "vCompte"))
                v = c.vCompte();
            else if (est(m, "vNom"))
                v = c.vNom();
            else if (est(m, "vNomc"))
                v = c.vNomc();
            else if (est(m, "vFam"))
                v = c.vFam();
            else if (est(m, "vTva"))
                v = static_cast<float>(c.vTva());
            else if (est(m, "vTypeTva"))
                v = c.vTypeTva();
            else if (est(m, "vTvaTypeTaux"))
                v = c.vTvaTypeTaux();
            else if (est(m, "vUnit"))
                v = c.vUnit();
            else if (est(m, "vNote"))
                v = c.vNote();
            else if (est(m, "vEnSommeil"))
                v = c.vEnSommeil();
            else if (est(m, "vDateCreat"))
                v = c.vDateCreat();
            else if (est(m, "vDateModif"))
                v = c.vDateModif();
            else if (est(m, "vTPlaf"))
                v = c.vTPlaf();
            else if (est(m, "vAttribut"))
                v = static_cast<qint16>(c.vAttribut());
            else if (est(m, "LitPremier"))
                v = c.LitPremier();
            else if (est(m, "LitSuivant"))
                v = c.LitSuivant();
            else if (est(m, "CumulMaj"))
                v = static_cast<qint16>(c.CumulMaj());
            else {
                for (const NomOption& o : kNomsOptions)
                    if (est(m, o.nom)) {
                        v = c.option(o.option)
                            ? (o.unPourVrai ? vb::Variant(static_cast<qint16>(1)) : vb::Variant(true))
                            : vb::Variant(static_cast<qint16>(0));
                        return true;
                    }
                for (const NomTiers& t : kTiers)
                    if (est(m, t.nom)) {
                        v = c.tiers(t.tiers);
                        return true;
                    }
                return false;
            }
            return true;
        }

        bool ecritValeur(const QString& m, const vb::Variant& v) override
        {
            // Each value is converted before its setter runs, so a failed conversion leaves the
            // record as it was. vImportBalance can only be written, while vDateCreat, vDateModif
            // and vAttribut can only be read: writing them ends as an unknown member.
            if (est(m, "vCompte"))
                c.setCompte(core::TexteOuVide(v));
            else if (est(m, "vNom"))
                c.setNom(core::TexteOuVide(v));
            else if (est(m, "vNomc"))
                c.setNomc(core::TexteOuVide(v));
            else if (est(m, "vFam"))
                c.setFam(core::TexteOuVide(v));
            else if (est(m, "vTva"))
                c.setTva(vb::CDbl(v));
            else if (est(m, "vTypeTva"))
                c.setTypeTva(core::TexteOuVide(v));
            else if (est(m, "vTvaTypeTaux"))
                c.setTvaTypeTaux(core::TexteOuVide(v));
            else if (est(m, "vUnit"))
                c.setUnit(core::TexteOuVide(v));
            else if (est(m, "vNote"))
                c.setNote(core::TexteOuVide(v));
            else if (est(m, "vEnSommeil"))
                c.setEnSommeil(vb::CBool(v));
            else if (est(m, "vTPlaf"))
                c.setTPlaf(vb::CCur(v));
            else if (est(m, "vImportBalance"))
                c.setImportBalance(vb::CBool(v));
            else {
                for (const NomOption& o : kNomsOptions)
                    if (est(m, o.nom)) {
                        // CBool takes any non-zero number as True, so 1 and -1 both set the option
                        // and a value read from either group can be written back.
                        c.setOption(o.option, vb::CBool(v));
                        return true;
                    }
                for (const NomTiers& t : kTiers)
                    if (est(m, t.nom)) {
                        c.setTiers(t.tiers, core::TexteOuVide(v));
                        return true;
                    }
                return false;
            }
            return true;
        }

        bool litIndexeValeur(const QString& m, int i, vb::Variant& v) override
        {
            // Reached from a bracketed name and from a call with one argument, so vDebit(2) gives
            // the same value whether the index comes inside the name or as an argument.
            if (est(m, "vDebit"))
                v = c.vDebit(i);
            else if (est(m, "vCredit"))
                v = c.vCredit(i);
            else if (est(m, "vTrib"))
                v = c.vTrib(i);
            else if (est(m, "vAposte"))
                v = c.vAposte(i);
            else if (est(m, "vApourcent"))
                v = c.vApourcent(i);
            else
                return false;
            return true;
        }

        bool ecritIndexe(const QString& m, int i, const vb::Variant& v) override
        {
            // Amounts pass through Currency, which keeps four decimals, so 12.34567 reaches the
            // setter as 12.3457; vApourcent stays a double.
            if (est(m, "vDebit"))
                c.setDebit(i, vb::CCur(v));
            else if (est(m, "vCredit"))
                c.setCredit(i, vb::CCur(v));
            else if (est(m, "vTrib"))
                c.setTrib(i, core::TexteOuVide(v));
            else if (est(m, "vAposte"))
                c.setAposte(i, core::TexteOuVide(v));
            else if (est(m, "vApourcent"))
                c.setApourcent(i, vb::CDbl(v));
            else
                return false;
            return true;
        }

        bool appelleMembre(const QString& m, Arguments& a, vb::Variant& r) override
        {
            // Keeps an absent argument apart from zero: without one the result is nullopt, while a
            // given 0 stays 0. racines does the same for texts.
            const auto montant = [&](int i) -> std::optional<double> {
                return present(a, i) ? std::optional<double>(vb::CDbl(a.at(i))) : std::nullopt;
            };
            const auto racines = [&](int i) -> std::optional<QString> {
                return present(a, i) ? std::optional<QString>(core::TexteOuVide(a.at(i))) : std::nullopt;
            };
            // InitPrefOpt and MajReport have no result and leave r as appelle set it up.
            // IsDansPieceAut and IsDansEcrDiff are static, so they depend on the argument and not
            // on the record this object holds.
            if (est(m, "CumulInit"))
                r = c.CumulInit(texteArg(a, 0));
            else if (est(m, "CumulMaj"))
                r = static_cast<qint16>(c.CumulMaj());
            else if (est(m, "InitPrefOpt"))
                c.InitPrefOpt(texteArg(a, 0));
            else if (est(m, "PositionneT"))
                r = c.PositionneT(texteArg(a, 0));
            else if (est(m, "PositionneA"))
                r = c.PositionneA(texteArg(a, 0));
            else if (est(m, "LitPremier"))
                r = c.LitPremier();
            else if (est(m, "LitSuivant"))
                r = c.LitSuivant();
            else if (est(m, "IsDansPieceAut"))
                r = ClsCompte::IsDansPieceAut(texteArg(a, 0));
            else if (est(m, "IsDansEcrDiff"))
                r = ClsCompte::IsDansEcrDiff(texteArg(a, 0));
            else if (est(m, "MajReport"))
                c.MajReport();
            else if (est(m, "MvtOk")) {
                verifieArguments(a, 1, 6, m);
                // Arguments 1 and 5 become 0 when absent, but 3 and 4 stay unset, so MvtOk can
                // tell them from given values.
                r = c.MvtOk(texteArg(a, 0), present(a, 1) ? vb::CInt(a.at(1)) : 0, texteArg(a, 2), racines(3),
                    montant(4), present(a, 5) ? vb::CDbl(a.at(5)) : 0);
            } else if (est(m, "InitIdSaisi")) {
                verifieArguments(a, 1, 7, m);
                // A local that InitIdSaisi can rewrite; it goes back into argument 0 below,
                // whatever the result. The other values are read by position from argument 2 on,
                // so the positions must not be closed up.
                QString code = texteArg(a, 0);
                r = c.InitIdSaisi(code, present(a, 2) ? vb::CInt(a.at(2)) : 0, texteArg(a, 3), racines(4),
                    present(a, 5) && vb::CBool(a.at(5)), montant(6));
                a[0] = vb::Variant(code);
            } else if (est(m, "Supprime")) {
                QString message;
                r = c.Supprime(texteArg(a, 0), present(a, 1) && vb::CBool(a.at(1)), &message);
                // The message goes back only when the client passed a third argument to receive
                // it; the list is not made longer.
                if (a.size() > 2) a[2] = vb::Variant(message);
            } else
                return false;
            return true;
        }

    private:
        ClsCompte c;
    };

    // ---------------------------------------------------------------------------------------
    // Journals

    class ObjetJournal : public ObjetCommun
    {
    protected:
        ObjetEnregistrement& objet() override { return j; }

        bool litValeur(const QString& m, vb::Variant& v) override
        {
            // vFlCaisse reads as the number 1 or 0 although it is written through CBool.
            // vRacinesDefaut has no matching write, and reading CumulMaj runs the method.
            if (est(m, "vCode"))
                v = j.vCode();
            else if (est(m, "vNom"))
                v = j.vNom();
            else if (est(m, "vType"))
                v = j.vType();
            else if (est(m, "vNote"))
                v = j.vNote();
            else if (est(m, "vFlCaisse"))
                v = static_cast<qint16>(j.vFlCaisse() ? 1 : 0);
            else if (est(m, "vCmptAtt"))
                v = j.vCmptAtt();
            else if (est(m, "vCmpts"))
                v = j.vCmpts();
            else if (est(m, "vRacines"))
                v = j.vRacines();
            else if (est(m, "vRacinesDefaut"))
                v = j.vRacinesDefaut();
            else if (est(m, "vNumauto"))
                v = j.vNumauto();
            else if (est(m, "vNumPiece"))
                v = j.vNumPiece();
            else if (est(m, "vDomi"))
                v = j.vDomi();
            else if (est(m, "vEmet"))
                v = j.vEmet();
            else if (est(m, "vTranspac"))
                v = j.vTranspac();
            else if (est(m, "vCheque"))
                v = j.vCheque();
            else if (est(m, "vMoisClot"))
                v = j.vMoisClot();
            else if (est(m, "vModeRapp"))
                v = j.vModeRapp();
            else if (est(m, "vMtDecouvert"))
                v = j.vMtDecouvert();
            else if (est(m, "CumulMaj"))
                v = static_cast<qint16>(j.CumulMaj());
            else
                return false;
            return true;
        }

        bool ecritValeur(const QString& m, const vb::Variant& v) override
        {
            // vMoisClot passes the client's variant on as it is, while the other members are
            // converted here first; its setter therefore has to cope with whatever kind arrives.
            if (est(m, "vCode"))
                j.setCode(core::TexteOuVide(v));
            else if (est(m, "vNom"))
                j.setNom(core::TexteOuVide(v));
            else if (est(m, "vType")) {
                // The setter works on a named local, so anything it changes in that text is
                // dropped here: a property write hands nothing back to the client. vRacines is
                // treated the same way.
                QString type = core::TexteOuVide(v);
                j.setType(type);
            } else if (est(m, "vNote"))
                j.setNote(core::TexteOuVide(v));
            else if (est(m, "vFlCaisse"))
                j.setFlCaisse(vb::CBool(v));
            else if (est(m, "vCmptAtt"))
                j.setCmptAtt(core::TexteOuVide(v));
            else if (est(m, "vCmpts"))
                j.setCmpts(core::TexteOuVide(v));
            else if (est(m, "vRacines")) {
                QString racines = core::TexteOuVide(v);
                j.setRacines(racines);
            } else if (est(m, "vNumauto"))
                j.setNumauto(core::TexteOuVide(v));
            else if (est(m, "vNumPiece"))
                j.setNumPiece(core::TexteOuVide(v));
            else if (est(m, "vDomi"))
                j.setDomi(core::TexteOuVide(v));
            else if (est(m, "vEmet"))
                j.setEmet(core::TexteOuVide(v));
            else if (est(m, "vTranspac"))
                j.setTranspac(core::TexteOuVide(v));
            else if (est(m, "vCheque"))
                j.setCheque(core::TexteOuVide(v));
            else if (est(m, "vMoisClot"))
                j.setMoisClot(v);
            else if (est(m, "vModeRapp"))
                j.setModeRapp(core::TexteOuVide(v));
            else if (est(m, "vMtDecouvert"))
                j.setMtDecouvert(vb::CCur(v));
            else
                return false;
            return true;
        }

        bool litIndexeValeur(const QString& m, int i, vb::Variant& v) override
        {
            // A name that fits none of these returns false, which both callers turn into an
            // unknown member.
            if (est(m, "vDebit"))
                v = j.vDebit(i);
            else if (est(m, "vCredit"))
                v = j.vCredit(i);
            else if (est(m, "vCmpt"))
                v = j.vCmpt(i);
            else if (est(m, "vRib"))
                v = j.vRib(i);
            else if (est(m, "vEteMvt"))
                v = j.vEteMvt(i);
            else if (est(m, "vEteCarte"))
                v = j.vEteCarte(i);
            else
                return false;
            return true;
        }

        bool ecritIndexe(const QString& m, int i, const vb::Variant& v) override
        {
            if (est(m, "vDebit"))
                j.setDebit(i, vb::CCur(v));
            else if (est(m, "vCredit"))
                j.setCredit(i, vb::CCur(v));
            else if (est(m, "vCmpt"))
                j.setCmpt(i, core::TexteOuVide(v));
            else if (est(m, "vRib"))
                j.setRib(i, core::TexteOuVide(v));
            else if (est(m, "vEteMvt"))
                j.setEteMvt(i, core::TexteOuVide(v));
            else if (est(m, "vEteCarte"))
                j.setEteCarte(i, core::TexteOuVide(v));
            else
                return false;
            return true;
        }

        bool appelleMembre(const QString& m, Arguments& a, vb::Variant& r) override
        {
            if (est(m, "CumulInit"))
                r = j.CumulInit(texteArg(a, 0));
            else if (est(m, "CumulMaj"))
                r = static_cast<qint16>(j.CumulMaj());
            else if (est(m, "PositionneEte"))
                r = j.PositionneEte(texteArg(a, 0));
            else if (est(m, "DateSaisissable")) {
                // A copy, so that a call without arguments still has a variant to pass. It goes
                // back into the first argument when there is one, carrying any change the method
                // made.
                vb::Variant d = a.isEmpty() ? vb::Variant() : a.at(0);
                r = j.DateSaisissable(d);
                if (!a.isEmpty()) a[0] = d;
            } else if (est(m, "PerSaisissable")) {
                // Exactly two arguments, because both are taken straight from the list and
                // indexing a shorter one would be out of bounds. There is no result in r; what the
                // method changes reaches the client through the two arguments themselves.
                verifieArguments(a, 2, 2, m);
                j.PerSaisissable(a[0], a[1]);
            } else if (est(m, "InitIdSaisi")) {
                verifieArguments(a, 1, 5, m);
                QString code = texteArg(a, 0);
                // The method gets a null pointer when no date was given, so it can tell that from
                // a real one; a given date is passed by address and written back after the call.
                vb::Variant date = present(a, 2) ? a.at(2) : vb::Variant();
                r = j.InitIdSaisi(code, present(a, 2) ? &date : nullptr, texteArg(a, 3),
                    present(a, 4) && vb::CBool(a.at(4)));
                a[0] = vb::Variant(code);
                // Tested again so that an argument sent as Empty stays Empty.
                if (present(a, 2)) a[2] = date;
            } else if (est(m, "Supprime")) {
                r = j.Supprime(texteArg(a, 0), present(a, 1) && vb::CBool(a.at(1)));
            } else
                return false;
            return true;
        }

    private:
        ClsJournal j;
    };

    // ---------------------------------------------------------------------------------------
    // Analytic posts

    class ObjetPoste : public ObjetCommun
    {
    protected:
        ObjetEnregistrement& objet() override { return p; }

        bool litValeur(const QString& m, vb::Variant& v) override
        {
            // Apart from vRubSup, which the common class handles, posts have no indexed members:
            // vCode(1) falls to the base defaults and is reported as unknown.
            if (est(m, "vCode"))
                v = p.vCode();
            else if (est(m, "vNom"))
                v = p.vNom();
            else if (est(m, "vCodeFam"))
                v = p.vCodeFam();
            else
                return false;
            return true;
        }

        bool ecritValeur(const QString& m, const vb::Variant& v) override
        {
            if (est(m, "vCode"))
                p.setCode(core::TexteOuVide(v));
            else if (est(m, "vNom"))
                p.setNom(core::TexteOuVide(v));
            else if (est(m, "vCodeFam"))
                p.setCodeFam(core::TexteOuVide(v));
            else
                return false;
            return true;
        }

        bool appelleMembre(const QString& m, Arguments& a, vb::Variant& r) override
        {
            if (est(m, "Lit")) {
                // Copied so that a call without arguments still works, reading with ""; when the
                // client gave an identifier, the copy is written back over it.
                QString id = texteArg(a, 0);
                r = p.Lit(id);
                if (!a.isEmpty()) a[0] = vb::Variant(id);
            } else if (est(m, "InitIdSaisi")) {
                verifieArguments(a, 1, 3, m);
                QString code = texteArg(a, 0);
                r = p.InitIdSaisi(code, present(a, 2) && vb::CBool(a.at(2)));
                // Written back even after a refusal, so the client sees the code as InitIdSaisi
                // left it.
                a[0] = vb::Variant(code);
            } else if (est(m, "Supprime")) {
                r = p.Supprime(texteArg(a, 0), present(a, 1) && vb::CBool(a.at(1)));
            } else
                return false;
            return true;
        }

    private:
        ClsAna p;
    };

} // namespace

// Must run before a client asks for one of these names. Each call of a factory makes a new object
// that holds its own record, so two clients do not share values or change marks, only the cursors
// underneath.
void installeObjetsEnregistrement()
{
    installeFabrique(QStringLiteral("CLSCOMPTE"), [] { return std::make_shared<ObjetCompte>(); });
    installeFabrique(QStringLiteral("CLSJOURNAL"), [] { return std::make_shared<ObjetJournal>(); });
    installeFabrique(QStringLiteral("POSTEANA"), [] { return std::make_shared<ObjetPoste>(); });
}

} // namespace server
