/*
 * Gives automation clients their own view of the open company database, with its recordsets and
 * fields, on the connection the server already uses. ObjetBaseDossier makes a database object over
 * a Lien; OpenRecordset adds an EtatRecordset to it, and the field objects share that state. A
 * call first goes through verifie, so an object whose database or recordset is gone raises 3420
 * instead of reaching a dead handle. Ownership runs upwards, from recordset to link, while the
 * lists going down hold weak pointers. InvalideObjetsBase closes the links still alive.
 */
#include "server/objetbase.h"

#include "core/modbase.h"
#include "platform/dao/constantes.h"
#include "platform/dao/dao.h"
#include "platform/dao/erreurs.h"
#include "platform/vb/erreur.h"
#include "platform/vb/numeroserreur.h"

#include <vector>

namespace server {
namespace {

    using Arguments = QList<vb::Variant>;

    bool est(const QString& membre, const char* nom)
    {
        return estMembre(membre, QLatin1StringView(nom));
    }

    // A text argument: anything else is a type mismatch (13).
    QString texte(const Arguments& a, int i)
    {
        if (!a.at(i).isString())
            throw vb::Erreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible"));
        return vb::CStr(a.at(i));
    }

    // An optional numeric argument: left out or Empty, it takes the default. A text is refused
    // even when it holds digits, so "4" is a type mismatch and not 4.
    int entier(const Arguments& a, int i, int defaut = 0)
    {
        if (i >= a.size() || a.at(i).isEmpty()) return defaut;
        if (a.at(i).isString())
            throw vb::Erreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible"));
        return vb::CLng(a.at(i));
    }

    // Bookmarks travel as texts (hexadecimal digits): the interface carries no byte array.
    QString versSignet(const QByteArray& b)
    {
        // The bytes 01 and AF travel as "01af". depuisSignet does the reverse, so a client hands
        // back the text exactly as it got it.
        return QString::fromLatin1(b.toHex());
    }
    QByteArray depuisSignet(const vb::Variant& v)
    {
        if (!v.isString()) throw vb::Erreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible"));
        return QByteArray::fromHex(vb::CStr(v).toLatin1());
    }

    struct EtatRecordset;

    // One client database object: its handle on the server's connection, whether it still
    // answers, and the recordsets it opened.
    struct Lien
    {
        // A copy of the server's handle on the same implementation object, which is what verifie
        // compares.
        dao::Database db;
        QString fermeture; // why it no longer answers; empty while it does
        // The count of this client's last Execute, kept apart because the connection is shared
        // with the server.
        long enregistrementsAffectes = 0;
        // Weak because each state owns its Lien: strong pointers both ways would keep the two
        // alive for ever.
        std::vector<std::weak_ptr<EtatRecordset>> recordsets;

        void verifie() const
        {
            // The recorded reason goes first: once closed, `db` is empty too, and the test below
            // would blame the server for a Close the client made itself.
            if (!fermeture.isEmpty()) leve(fermeture);
            // The server's company closed or opened again under this object by another way.
            if (db.isNothing() || core::base().DbDossier.pimpl() != db.pimpl())
                leve(QStringLiteral("la base du dossier a été fermée par le serveur."));
        }
        [[noreturn]] static void leve(const QString& raison)
        {
            // 3420 is the DAO error for an object that is invalid or no longer set; the reason is
            // added after the engine's own text.
            throw vb::Erreur(3420, dao::descriptionJet(3420) + u' ' + raison);
        }
        void ferme(const QString& raison);
    };

    struct EtatRecordset
    {
        // Keeps the link alive while a client holds a recordset, even after it has let go of the
        // database object.
        std::shared_ptr<Lien> lien;
        dao::Recordset rs;
        bool ouvert = true;

        // The link is checked before the recordset's own flag, so after the database closes the
        // client reads that reason and not that its recordset was closed.
        dao::Recordset& verifie()
        {
            lien->verifie();
            if (!ouvert) Lien::leve(QStringLiteral("le recordset a été fermé."));
            return rs;
        }
        void ferme()
        {
            if (!ouvert) return;
            // Set before Close, so the state counts as closed even if Close raises. The error is
            // swallowed below so that Lien::ferme can go on to the remaining recordsets.
            ouvert = false;
            try {
                // An edit in progress is dropped, as the engine does when a recordset closes.
                rs.Close();
            } catch (const vb::Erreur&) {
            }
            rs = dao::Recordset();
        }
    };

    // Defined after EtatRecordset because it calls into it. The first reason stays when a link is
    // closed twice. Recordsets are closed before the handle is dropped, while their database is
    // still there.
    void Lien::ferme(const QString& raison)
    {
        if (fermeture.isEmpty()) fermeture = raison;
        for (const std::weak_ptr<EtatRecordset>& w : recordsets)
            if (const std::shared_ptr<EtatRecordset> r = w.lock()) r->ferme();
        recordsets.clear();
        // The handle only: the server's connection stays open.
        db = dao::Database();
    }

    // The links handed out, so that InvalideObjetsBase can reach them. Weak pointers, so being
    // listed here does not keep a client's objects alive.
    std::vector<std::weak_ptr<Lien>>& liens()
    {
        static std::vector<std::weak_ptr<Lien>> l;
        return l;
    }

    dao::Field champ(dao::Recordset& rs, const vb::Variant& cle)
    {
        // A text is a field name and anything else a position, so "2" looks for a field called 2.
        // Empty and Null are refused below rather than converted to a position.
        if (cle.isString()) return rs.fields()(vb::CStr(cle));
        if (cle.isEmpty() || cle.isNull())
            throw vb::Erreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible"));
        return rs.fields()(static_cast<int>(vb::CLng(cle)));
    }

    // A client object over a shared state.
    template <class Etat> class ObjetSur : public ObjetAutomation
    {
    public:
        explicit ObjetSur(std::shared_ptr<Etat> etat)
            : m_etat(std::move(etat))
        {
        }

    protected:
        // Shared, not copied: several client objects over one state see the same current record
        // and the same closing.
        std::shared_ptr<Etat> m_etat;
    };

    // One field of a client recordset, found again by its name or position at each call.
    class ObjetChamp : public ObjetAutomation
    {
    public:
        // Holds the recordset's state and the key, not a dao::Field. A client can therefore keep
        // this object while the recordset moves, and gets 3420 once it is closed.
        ObjetChamp(std::shared_ptr<EtatRecordset> etat, vb::Variant cle)
            : m_etat(std::move(etat))
            , m_cle(std::move(cle))
        {
        }
        ResultatMembre lit(const QString& m) override
        {
            // Comes before the member name is looked at: on a closed recordset the client gets
            // 3420 even for an unknown member.
            dao::Field f = champ(m_etat->verifie(), m_cle);
            if (est(m, "Value")) return f.Value();
            if (est(m, "Name")) return vb::Variant(f.Name());
            if (est(m, "Type")) return vb::Variant(static_cast<qint16>(f.Type()));
            if (est(m, "Size")) return vb::Variant(static_cast<qint32>(f.Size()));
            membreInconnu(m);
        }
        void ecrit(const QString& m, const vb::Variant& v) override
        {
            dao::Field f = champ(m_etat->verifie(), m_cle);
            if (est(m, "Value")) return f.setValue(v);
            membreInconnu(m);
        }
        ResultatMembre appelle(const QString& m, Arguments& a) override
        {
            // A client may read a property through a call without arguments; it is answered as a
            // read. Any argument raises 450.
            verifieArguments(a, 0, 0, m);
            return lit(m);
        }

    private:
        std::shared_ptr<EtatRecordset> m_etat;
        vb::Variant m_cle;
    };

    class ObjetChamps : public ObjetSur<EtatRecordset>
    {
    public:
        using ObjetSur::ObjetSur;
        ResultatMembre lit(const QString& m) override
        {
            dao::Recordset& rs = m_etat->verifie();
            if (est(m, "Count")) return vb::Variant(static_cast<qint16>(rs.fields().Count()));
            membreInconnu(m);
        }
        ResultatMembre appelle(const QString& m, Arguments& a) override
        {
            if (est(m, "Item")) {
                verifieArguments(a, 1, 1, m);
                return element(m_etat, a.at(0));
            }
            verifieArguments(a, 0, 0, m);
            return lit(m);
        }
        // Fields(cle): the field object, once the field is known to exist.
        static ResultatMembre element(const std::shared_ptr<EtatRecordset>& etat, const vb::Variant& cle)
        {
            // The result is dropped on purpose: the lookup is made so that a wrong name or
            // position fails at Fields(...) and not later, at the first read of Value.
            champ(etat->verifie(), cle);
            return ResultatMembre::deObjet(std::make_shared<ObjetChamp>(etat, cle));
        }
    };

    class ObjetRecordset : public ObjetSur<EtatRecordset>
    {
    public:
        using ObjetSur::ObjetSur;
        ResultatMembre lit(const QString& m) override
        {
            dao::Recordset& rs = m_etat->verifie();
            if (est(m, "EOF")) return vb::Variant(rs.Eof());
            if (est(m, "BOF")) return vb::Variant(rs.Bof());
            if (est(m, "RecordCount")) return vb::Variant(static_cast<qint32>(rs.RecordCount()));
            if (est(m, "NoMatch")) return vb::Variant(rs.NoMatch());
            if (est(m, "Name")) return vb::Variant(rs.Name());
            if (est(m, "Type")) return vb::Variant(static_cast<qint16>(rs.Type()));
            if (est(m, "Updatable")) return vb::Variant(rs.Updatable());
            if (est(m, "EditMode")) return vb::Variant(static_cast<qint16>(rs.EditMode()));
            if (est(m, "AbsolutePosition")) return vb::Variant(static_cast<qint32>(rs.AbsolutePosition()));
            if (est(m, "PercentPosition")) return vb::Variant(rs.PercentPosition());
            if (est(m, "Bookmark")) return vb::Variant(versSignet(rs.Bookmark()));
            if (est(m, "Bookmarkable")) return vb::Variant(rs.Bookmarkable());
            if (est(m, "LastModified")) return vb::Variant(versSignet(rs.LastModified()));
            if (est(m, "Index")) return vb::Variant(rs.Index());
            // The collection shares this recordset's state, so it closes along with it.
            if (est(m, "Fields")) return ResultatMembre::deObjet(std::make_shared<ObjetChamps>(m_etat));
            membreInconnu(m);
        }
        void ecrit(const QString& m, const vb::Variant& v) override
        {
            dao::Recordset& rs = m_etat->verifie();
            // Takes the hexadecimal text that reading Bookmark or LastModified gave.
            if (est(m, "Bookmark")) return rs.setBookmark(depuisSignet(v));
            if (est(m, "Index")) {
                if (!v.isString())
                    throw vb::Erreur(vb::ErrTypeIncompatible, QStringLiteral("Type incompatible"));
                return rs.setIndex(vb::CStr(v));
            }
            if (est(m, "AbsolutePosition")) return rs.setAbsolutePosition(vb::CDbl(v));
            membreInconnu(m);
        }
        // Names are tried in turn: Close, Fields, the methods without arguments, the searches,
        // Move and Seek. What is left is read as a property if it came without arguments, and is
        // unknown otherwise.
        ResultatMembre appelle(const QString& m, Arguments& a) override
        {
            if (est(m, "Close")) {
                verifieArguments(a, 0, 0, m);
                // A second Close raises 3420 here, whereas ferme by itself would pass over it in
                // silence.
                m_etat->verifie();
                m_etat->ferme();
                return {};
            }
            dao::Recordset& rs = m_etat->verifie();
            if (est(m, "Fields")) {
                verifieArguments(a, 0, 1, m);
                // Fields alone gives the collection; Fields(cle) goes straight to one field.
                if (a.isEmpty()) return lit(m);
                return ObjetChamps::element(m_etat, a.at(0));
            }
            using Action = void (dao::Recordset::*)();
            // Methods that take nothing and return nothing: adding one here is enough to expose
            // it, with its argument count checked in the loop.
            static const std::pair<const char*, Action> actions[] = {
                { "MoveFirst", &dao::Recordset::MoveFirst },
                { "MoveLast", &dao::Recordset::MoveLast },
                { "MoveNext", &dao::Recordset::MoveNext },
                { "MovePrevious", &dao::Recordset::MovePrevious },
                { "AddNew", &dao::Recordset::AddNew },
                { "Edit", &dao::Recordset::Edit },
                { "Update", &dao::Recordset::Update },
                { "CancelUpdate", &dao::Recordset::CancelUpdate },
                { "Delete", &dao::Recordset::Delete },
                { "Requery", &dao::Recordset::Requery },
            };
            for (const auto& [nom, action] : actions) {
                if (!est(m, nom)) continue;
                verifieArguments(a, 0, 0, m);
                (rs.*action)();
                return {};
            }
            using Recherche = void (dao::Recordset::*)(const QString&);
            static const std::pair<const char*, Recherche> recherches[] = {
                { "FindFirst", &dao::Recordset::FindFirst },
                { "FindLast", &dao::Recordset::FindLast },
                { "FindNext", &dao::Recordset::FindNext },
                { "FindPrevious", &dao::Recordset::FindPrevious },
            };
            for (const auto& [nom, recherche] : recherches) {
                if (!est(m, nom)) continue;
                verifieArguments(a, 1, 1, m);
                (rs.*recherche)(texte(a, 0));
                return {};
            }
            if (est(m, "Move")) {
                verifieArguments(a, 1, 2, m);
                const long lignes = entier(a, 0);
                // The optional second argument is the bookmark to start from. Left out or Empty,
                // it becomes an empty byte array.
                rs.Move(lignes, a.size() > 1 && !a.at(1).isEmpty() ? depuisSignet(a.at(1)) : QByteArray());
                return {};
            }
            if (est(m, "Seek")) {
                // The comparison operator, which must be a text, then one to thirteen key values:
                // hence 2 to 14 arguments. a.mid(1) passes on the values without the operator.
                if (a.size() < 2 || a.size() > 14) verifieArguments(a, 2, 14, m);
                rs.Seek(texte(a, 0), a.mid(1));
                return {};
            }
            // With no argument, lit either answers the property or raises 438 itself.
            if (a.isEmpty()) return lit(m);
            membreInconnu(m);
        }
    };

    class ObjetBase : public ObjetSur<Lien>
    {
    public:
        using ObjetSur::ObjetSur;
        ResultatMembre lit(const QString& m) override
        {
            m_etat->verifie();
            if (est(m, "Name")) return vb::Variant(m_etat->db.Name());
            if (est(m, "Updatable")) return vb::Variant(m_etat->db.Updatable());
            if (est(m, "RecordsAffected"))
                return vb::Variant(static_cast<qint32>(m_etat->enregistrementsAffectes));
            membreInconnu(m);
        }
        ResultatMembre appelle(const QString& m, Arguments& a) override
        {
            if (est(m, "Close")) {
                verifieArguments(a, 0, 0, m);
                // Closing twice raises 3420. The first Close ends this client's link and its
                // recordsets; links made by other calls of ObjetBaseDossier go on.
                m_etat->verifie();
                m_etat->ferme(QStringLiteral("la base a été fermée."));
                return {};
            }
            m_etat->verifie();
            if (est(m, "OpenRecordset")) {
                verifieArguments(a, 1, 4, m);
                const QString source = texte(a, 0);
                dao::Recordset rs
                    = m_etat->db.OpenRecordset(source, entier(a, 1), entier(a, 2), entier(a, 3));
                auto etat = std::make_shared<EtatRecordset>();
                etat->lien = m_etat;
                etat->rs = rs;
                // Drops the entries of recordsets the client has released; otherwise the list
                // would grow with each opening for as long as the link lives.
                std::erase_if(
                    m_etat->recordsets, [](const std::weak_ptr<EtatRecordset>& w) { return w.expired(); });
                // Listed so that closing the database closes this recordset too. The weak entry
                // leaves the ownership to the client's object.
                m_etat->recordsets.push_back(etat);
                return ResultatMembre::deObjet(std::make_shared<ObjetRecordset>(etat));
            }
            if (est(m, "Execute")) {
                verifieArguments(a, 1, 2, m);
                const QString sql = texte(a, 0);
                const int options = entier(a, 1);
                // Reset first: if Execute raises, RecordsAffected then reads 0 and not the count
                // of an earlier statement.
                m_etat->enregistrementsAffectes = 0;
                m_etat->db.Execute(sql, options);
                m_etat->enregistrementsAffectes = m_etat->db.RecordsAffected();
                return {};
            }
            if (a.isEmpty()) return lit(m);
            membreInconnu(m);
        }
    };

} // namespace

// Null when no company database is open. Each call makes a separate link, so one client's Close or
// RecordsAffected does not touch another's.
std::shared_ptr<ObjetAutomation> ObjetBaseDossier()
{
    const dao::Database& db = core::base().DbDossier;
    if (db.isNothing()) return nullptr;
    auto lien = std::make_shared<Lien>();
    lien->db = db;
    // Released links are cleared at each new request, which keeps the list to about the number of
    // live clients.
    std::erase_if(liens(), [](const std::weak_ptr<Lien>& w) { return w.expired(); });
    liens().push_back(lien);
    return std::make_shared<ObjetBase>(lien);
}

void InvalideObjetsBase()
{
    // Links the clients have released fail to lock and are skipped. verifie would notice a
    // replaced database by itself, but closing here also lets go of the recordsets and handles at
    // once, without waiting for the client's next call.
    for (const std::weak_ptr<Lien>& w : liens())
        if (const std::shared_ptr<Lien> l = w.lock())
            l->ferme(QStringLiteral("la base du dossier a été fermée par le serveur."));
    liens().clear();
}

} // namespace server
