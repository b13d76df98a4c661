/*
 * Gives the default answers for an engine without locks: the lock handed out is always obtained,
 * and questions about holders come back empty or unknown. The shorter cerrojo and cerrojoRemision
 * both end in the virtual cerrojo that takes a mode, so an engine that overrides that one changes
 * them too. ocupada goes through ocupadas to buscarOcupadas, which tries locks made the same way.
 */
#include "db/ProveedorCerrojos.h"

namespace norvane {

namespace {

class CerrojoNulo final : public CerrojoRemision
{
public:
    bool intentar() override { return true; }
    void liberar() override {}
};

} // namespace

std::unique_ptr<CerrojoRemision> ProveedorCerrojos::cerrojo(const Database &, const QString &, EspacioCerrojo,
                                                            ModoCerrojo) const
{
    return std::make_unique<CerrojoNulo>();
}

std::unique_ptr<CerrojoRemision> ProveedorCerrojos::cerrojo(const Database &db, const QString &clave,
                                                            EspacioCerrojo espacio) const
{
    return cerrojo(db, clave, espacio, ModoCerrojo::Exclusivo);
}

std::unique_ptr<CerrojoRemision> ProveedorCerrojos::cerrojoRemision(const Database &db, const QString &clave) const
{
    return cerrojo(db, clave, EspacioCerrojo::Remision, ModoCerrojo::Exclusivo);
}

bool ProveedorCerrojos::ocupada(const Database &db, const QString &clave) const
{
    return !ocupadas(db, {clave}).isEmpty();
}

QStringList ProveedorCerrojos::ocupadas(const Database &db, const QStringList &claves) const
{
    if (claves.isEmpty())
        return {};
    return buscarOcupadas(db, claves);
}

QStringList ProveedorCerrojos::buscarOcupadas(const Database &db, const QStringList &claves) const
{
    QStringList ocupadas;
    for (const QString &clave : claves) {
        std::unique_ptr<CerrojoRemision> c = cerrojoRemision(db, clave);
        // A lock that could be taken was free, and it is given back at once, or the look itself
        // would keep the remission busy.
        if (!c->intentar())
            ocupadas << clave;
        else
            c->liberar();
    }
    return ocupadas;
}

std::optional<bool> ProveedorCerrojos::algunaOcupada(const Database &) const
{
    // Unknown is not the same as false: the caller must find out another way.
    return std::nullopt;
}

QString ProveedorCerrojos::describirQuienTiene(const Database &, const QString &, EspacioCerrojo) const
{
    return {};
}

std::optional<QStringList> ProveedorCerrojos::tomadas(const Database &) const
{
    return std::nullopt;
}

QString ProveedorCerrojos::normalizada(const QString &clave)
{
    return clave.trimmed().toUpper();
}

QString ProveedorCerrojos::claveDeBytes(const QByteArray &bytes)
{
    // Without the cut the zeros after the key would stay in the text, since trimmed() does not
    // remove them: "ab12" followed by zeros gives "AB12".
    const qsizetype fin = bytes.indexOf('\0');
    return normalizada(QString::fromUtf8(fin < 0 ? bytes : bytes.left(fin)));
}

} // namespace norvane
