#include "load/readers/ConsultasEnMemoria.h"

#include "BaseDePrueba.h"
#include "db/SqlQuery.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace norvane;
using namespace norvane::prueba;

namespace {

// Stored users and invoices, counting the questions that reach them.
class Almacen : public ConsultasAlmacen
{
public:
    std::optional<PersonaAlmacenada> persona(QStringView tipo, QStringView num, QStringView rem) override
    {
        ++preguntas;
        if (personas.contains(tipo.toString().toUpper() + num + rem))
            return PersonaAlmacenada{30, 1, QStringLiteral("F")};
        return std::nullopt;
    }
    bool facturaAlmacenada(QStringView num, QStringView ips, QStringView) override
    {
        ++preguntas;
        return facturas.contains(num.toString().toUpper() + ips);
    }
    InicioFactura inicioFactura(QStringView, QStringView) override { return {}; }
    std::optional<DocumentoAsociado> facturaAsociada(int, QStringView, QStringView, QStringView, QStringView,
                                                     const QDate &) override
    {
        return std::nullopt;
    }
    QSet<QString> personas, facturas;
    int preguntas = 0;
};

TEST(ConsultasEnMemoria, SoloLasRespuestasAfirmativasSeGuardan)
{
    auto base = std::make_unique<Almacen>();
    Almacen &a = *base;
    a.personas.insert(QStringLiteral("CC1020304050R1"));
    a.facturas.insert(QStringLiteral("F0001IPS"));
    ConsultasEnMemoria m(std::move(base));

    EXPECT_TRUE(m.persona(u"CC", u"1020304050", u"R1"));
    EXPECT_TRUE(m.persona(u"cc", u"1020304050", u"R1")); // as the database compares
    EXPECT_EQ(a.preguntas, 1);
    EXPECT_FALSE(m.persona(u"CC", u"99", u"R1"));
    EXPECT_FALSE(m.persona(u"CC", u"99", u"R1"));
    EXPECT_EQ(a.preguntas, 3);
    // A user stored later is found: a no is never kept.
    a.personas.insert(QStringLiteral("CC99R1"));
    EXPECT_TRUE(m.persona(u"CC", u"99", u"R1"));

    a.preguntas = 0;
    EXPECT_TRUE(m.facturaAlmacenada(u"f0001", u"IPS", u"R1"));
    EXPECT_TRUE(m.facturaAlmacenada(u"F0001", u"IPS", u"R1"));
    EXPECT_FALSE(m.facturaAlmacenada(u"F0002", u"IPS", u"R1"));
    EXPECT_EQ(a.preguntas, 2);

    // Each control file asks the database afresh.
    m.olvidar();
    a.personas.clear();
    EXPECT_FALSE(m.persona(u"CC", u"1020304050", u"R1"));
}

// Users and invoices stored under remissions, each user with its own age.
class AlmacenRemisiones : public Almacen
{
public:
    std::optional<PersonaAlmacenada> persona(QStringView tipo, QStringView num, QStringView rem) override
    {
        ++preguntas;
        for (const auto &[r, u] : usuarios)
            if (r == rem && u.tipoDoc.compare(tipo, Qt::CaseInsensitive) == 0 && u.numDoc == num)
                return u.persona;
        return std::nullopt;
    }
    std::optional<QList<PersonaDeRemision>> personasDeRemision(QStringView rem, qsizetype) override
    {
        ++lecturas;
        QList<PersonaDeRemision> l;
        for (const auto &[r, u] : usuarios)
            if (r == rem)
                l << u;
        return l;
    }
    std::optional<QList<FacturaDeRemision>> facturasDeRemision(QStringView rem, qsizetype) override
    {
        return rem == u"R1" ? QList<FacturaDeRemision>{{u"F0001"_qs, u"IPS"_qs}} : QList<FacturaDeRemision>{};
    }
    QList<std::pair<QString, PersonaDeRemision>> usuarios;
    int lecturas = 0;
};

PersonaDeRemision usuarioDe(const char *tipo, const char *num, int edad)
{
    return {QLatin1String(tipo), QLatin1String(num), PersonaAlmacenada{edad, 1, u"F"_qs}};
}

// The first question about a remission reads its users and invoices: they
// answer as the store would, without asking it again; a document two rows
// share, one not stored, or a remission holding a document outside ASCII
// are asked of the store.
TEST(ConsultasEnMemoria, UsuariosYFacturasDeLaRemisionLeidosDeUnaVez)
{
    auto base = std::make_unique<AlmacenRemisiones>();
    AlmacenRemisiones &a = *base;
    a.usuarios = {{u"R1"_qs, usuarioDe("CC", "1", 30)}, {u"R1"_qs, usuarioDe("CC", "2", 40)},
                  {u"R1"_qs, usuarioDe("TI", "3", 5)},  {u"R1"_qs, usuarioDe("TI", "3", 6)},
                  {u"R2"_qs, usuarioDe("CC", "4", 50)}, {u"R2"_qs, usuarioDe("CC", "5", 60)}};
    a.usuarios[5].second.numDoc = u"\u00d15"_qs;
    ConsultasEnMemoria m(std::move(base));

    struct Caso
    {
        const char16_t *tipo, *num, *rem;
        std::optional<int> edad;
        int preguntas; // questions that reach the store
    };
    const QList<Caso> casos = {
        {u"CC", u"1", u"R1", 30, 0}, {u"cc", u"2", u"R1", 40, 0}, {u"TI", u"3", u"R1", 5, 1},
        {u"CC", u"9", u"R1", {}, 1}, {u"CC", u"4", u"R2", 50, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString::fromUtf16(c.num).toStdString());
        a.preguntas = 0;
        const auto p = m.persona(c.tipo, c.num, c.rem);
        EXPECT_EQ(p ? std::optional<int>(p->edad.toInt()) : std::nullopt, c.edad);
        EXPECT_EQ(a.preguntas, c.preguntas);
    }
    EXPECT_EQ(a.lecturas, 2);

    a.preguntas = 0;
    EXPECT_TRUE(m.facturaAlmacenada(u"f0001", u"IPS", u"R1"));
    EXPECT_EQ(a.preguntas, 0);
    EXPECT_FALSE(m.facturaAlmacenada(u"F0002", u"IPS", u"R1"));
    EXPECT_EQ(a.preguntas, 1);

    // Each control file reads them afresh.
    m.olvidar();
    m.persona(u"CC", u"1", u"R1");
    EXPECT_EQ(a.lecturas, 3);
}

// A database store that counts the questions reaching it.
class ContadorBD : public ConsultasAlmacenBD
{
public:
    using ConsultasAlmacenBD::ConsultasAlmacenBD;
    bool facturaAlmacenada(QStringView num, QStringView ips, QStringView rem) override
    {
        ++preguntas;
        return ConsultasAlmacenBD::facturaAlmacenada(num, ips, rem);
    }
    std::optional<QList<FacturaDeRemision>> facturasDeRemision(QStringView rem, qsizetype tope) override
    {
        ++lecturas;
        return ConsultasAlmacenBD::facturasDeRemision(rem, tope);
    }
    int preguntas = 0, lecturas = 0;
};

class FacturasEnMemoria : public PruebaBD
{
};

// An invoice question opens the read of its remission, as a user question
// does: the invoices stored under it answer from memory exactly as the
// database answers one by one (letter case, rows of a validation in
// progress, invoices of another remission or provider, invoices not
// stored), and one read per remission replaces the questions.
TEST_P(FacturasEnMemoria, ComoLaBase)
{
    const QString r1 = u"050010000101000123"_qs, r2 = u"050010000101000124"_qs;
    for (const auto &[rem, num, tipo] : {std::tuple{r1, "F0001", ""}, {r1, "f0002", ""}, {r1, "F0003", "V"},
                                          {r2, "F0004", ""}, {r1, "F0005", "G"}}) {
        db().ejecutar(u"INSERT INTO Rips_Servicios_Facturados (Remision, Cod_IPS, Num_Factura, Tipo_RIPS) "
                      "VALUES (?, '050010000101', ?, ?)"_qs,
                      {rem, QLatin1String(num), *tipo ? QVariant(QLatin1String(tipo)) : QVariant(QMetaType(QMetaType::QString))});
    }
    struct Caso
    {
        const char16_t *num, *ips;
        QString rem;
    };
    const QList<Caso> casos = {
        {u"F0001", u"050010000101", r1}, {u"f0001", u"050010000101", r1}, {u"F0002", u"050010000101", r1},
        {u"F0003", u"050010000101", r1}, {u"F0004", u"050010000101", r2}, {u"F0004", u"050010000101", r1},
        {u"F0005", u"050010000101", r1}, {u"F0001", u"050010000201", r1}, {u"F0009", u"050010000101", r1},
        {u"F0001", u"050010000101", r2},
    };
    ConsultasAlmacenBD directa(db());
    auto base = std::make_unique<ContadorBD>(db());
    ContadorBD &contador = *base;
    ConsultasEnMemoria m(std::move(base));
    int noes = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(QString(QString::fromUtf16(c.num) + u' ' + c.rem).toStdString());
        const bool esperada = directa.facturaAlmacenada(c.num, c.ips, c.rem);
        EXPECT_EQ(m.facturaAlmacenada(c.num, c.ips, c.rem), esperada);
        // Asked again: a yes stays, a no is asked afresh.
        EXPECT_EQ(m.facturaAlmacenada(c.num, c.ips, c.rem), esperada);
        if (!esperada)
            noes += 2;
    }
    // One read per remission; only the noes reach the database.
    EXPECT_EQ(contador.lecturas, 2);
    EXPECT_EQ(contador.preguntas, noes);
}

NORVANE_EN_AMBOS_MOTORES(FacturasEnMemoria);

} // namespace
