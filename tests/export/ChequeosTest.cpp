/*
 * Pins down the checks made before an export: which selections of files are accepted, what the
 * operator is told, and which file names pass. The selection table feeds each row's origin and
 * chosen items to RevisarSeleccion, then compares message texts, remaining items and the stop
 * flag. Expected texts are assembled from shared constants, so a wording change there affects
 * several rows. The name and path tests call their functions on literal strings; no database or
 * disk is touched.
 */
#include "export/ExportacionRips.h"

#include <gtest/gtest.h>

using namespace norvane;

namespace {

// Turns item numbers into a selection. As the rows below use them, 0 is the control file, 1 the
// totals, 2 the users, and 9, 10 and 11 the invoices, grouped descriptions and other services.
SeleccionArchivos sel(std::initializer_list<int> l)
{
    SeleccionArchivos s;
    for (int i : l)
        s.set(i);
    return s;
}

// Tail of the "select at least one" messages under Generales. It starts with a blank line because
// it is appended directly to one of the headings below.
const QString kL6 = QStringLiteral("\r\n\r\n* Consulta\r\n* Procedimientos\r\n* Prestación de servicios de urgencia\r\n"
                                   "* Hospitalización\r\n* Recién nacidos\r\n* Medicamentos");
const QString kC = QStringLiteral(
    "Para exportar «Archivo de control» debe seleccionar al menos uno de los siguientes archivos:");
const QString kU = QStringLiteral(
    "Para exportar «Usuarios de los servicios de salud» debe seleccionar al menos uno de los siguientes archivos:");
const QString kT = QStringLiteral(
    "Para exportar «Valores totales por concepto» debe seleccionar al menos uno de los siguientes archivos:");

} // namespace

// The accept button's checks: origin × selection → messages in order, the
// items left and whether the run stops.
TEST(ChequeosExportacion, TablaDeCasos)
{
    using O = OrigenExportacion;
    struct Caso
    {
        const char *nombre;
        std::optional<O> origen;
        SeleccionArchivos entrada;
        QStringList textos; // message texts, in order
        // Equals entrada when the run stops; otherwise entrada less the items that the origin does
        // not admit.
        SeleccionArchivos salida;
        bool detener;
    };
    const QString sinOrigen =
        QStringLiteral("Seleccione el origen de la Información para obtener los archivos RIPS a exportar.");
    const QString totalesNo = QStringLiteral(
        "La opción «Valores totales por concepto» no tiene aplicación en la exportación del consolidado de RIPS");
    const QString af = QStringLiteral(
        "La opción «Transacción de servicios facturados» sólo aplica a la exportación del consolidado de RIPS");
    const QString ad = QStringLiteral("La opción «Descripción agrupada de los servicios de salud prestados» sólo "
                                      "aplica a la exportación del consolidado de RIPS");
    const QString at = QStringLiteral("La opción «Otros servicios» sólo aplica a la exportación del consolidado de RIPS");
    // Contratado also accepts invoices and other services, so its list has eight entries. Grouped
    // descriptions are not among them, which is why {0, 2, 10} still stops.
    const QString l8 = kL6 + QStringLiteral("\r\n* Transacciones de servicios facturados\r\n* Otros servicios");
    // A stopping row expects one message even when several checks could fail: {0, 1, 2} reports
    // the control file and not the totals. Rows that go on report each dropped item: {0, 2, 3, 9,
    // 10, 11} gives three messages and leaves {0, 2, 3}.
    const Caso casos[] = {
        {"sin origen", std::nullopt, sel({0, 2, 3}), {sinOrigen}, sel({0, 2, 3}), true},
        {"nada elegido", O::Generales, sel({}),
         {QStringLiteral("Debe seleccionar al menos un archivo para realizar la exportación")}, sel({}), true},
        {"falta el control", O::Generales, sel({2, 3}),
         {QStringLiteral("Debe Seleccionar Necesariamente el Archivo de Control")}, sel({2, 3}), true},
        {"faltan usuarios", O::Generales, sel({0, 3}),
         {QStringLiteral("Debe Seleccionar Necesariamente el Archivo de Usuarios")}, sel({0, 3}), true},
        {"asegurador con facturas no cuenta", O::Generales, sel({0, 2, 9}), {kC + kL6}, sel({0, 2, 9}), true},
        {"prestador con descripción agrupada", O::Contratado, sel({0, 2, 10}), {kU + l8}, sel({0, 2, 10}), true},
        {"prestador con totales", O::Consolidado, sel({0, 1, 2, 3}), {totalesNo}, sel({0, 2, 3}), false},
        {"asegurador con los tres del prestador", O::MinisterioContratado, sel({0, 2, 3, 9, 10, 11}), {af, ad, at},
         sel({0, 2, 3}), false},
        {"totales solos", O::Generales, sel({1}), {kT + kL6}, sel({1}), true},
        {"control antes que totales", O::Generales, sel({0, 1, 2}), {kC + kL6}, sel({0, 1, 2}), true},
        {"todo en el prestador", O::Contratado, sel({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), {totalesNo},
         sel({0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nombre);
        const ChequeoSeleccion r = RevisarSeleccion(c.origen, c.entrada);
        QStringList textos;
        for (const Mensaje &m : r.mensajes)
            textos << m.texto;
        // Comparing whole lists also catches a missing, extra or reordered message.
        EXPECT_EQ(textos, c.textos);
        EXPECT_EQ(r.seleccion, c.salida);
        EXPECT_EQ(r.detener, c.detener);
        // The icon follows the outcome: a warning when the run stops, information when items were
        // only dropped.
        for (const Mensaje &m : r.mensajes)
            EXPECT_EQ(m.icono, c.detener ? Icono::Advertencia : Icono::Informacion);
    }
}

// The users file name: "US" in upper case, 3 to 8 characters before the dot.
TEST(ChequeosExportacion, NombreDelArchivoDeUsuarios)
{
    // The limits by length: US has 2 characters and fails, US123456 has 8 and passes, USABCDEFG
    // has 9 and fails. A name without extension is refused, even when its folder contains a dot.
    const struct
    {
        const char *ruta;
        bool aceptado;
    } casos[] = {
        {"/envio/US.txt", false},       {"/envio/US0309.txt", true}, {"/envio/USABCDEFG.txt", false},
        {"/envio/us0309.txt", false},   {"/envio/US0309", false},    {"/envio.d/US0309", false},
        {"/envio/US123456.txt", true},  {"/envio/AC0309.txt", false},
    };
    // An empty message means the name was accepted.
    for (const auto &c : casos)
        EXPECT_EQ(RevisarNombreArchivo(QString::fromLatin1(c.ruta), QStringLiteral("US")).vacio(), c.aceptado) << c.ruta;
    // "us1" has a valid length, so the lower-case prefix alone causes the refusal; the text is the
    // one that also states the length.
    const Mensaje m = RevisarNombreArchivo(QStringLiteral("/e/us1.txt"), QStringLiteral("US"));
    EXPECT_EQ(m.texto, QStringLiteral("La longitud del archivo debe ser entre 3 y 8 caracteres, comenzando por «US»"));
    EXPECT_EQ(m.icono, Icono::Critico);
}

TEST(ChequeosExportacion, NombreYCarpetaDeUnaRuta)
{
    EXPECT_EQ(NombreArchivo(QStringLiteral("/envio/US0309.txt")), QStringLiteral("US0309"));
    EXPECT_EQ(NombreDirectorio(QStringLiteral("/envio/US0309.txt")), QStringLiteral("/envio"));
    // The only dot belongs to the folder, so it must not be taken as the start of an extension;
    // the result is empty.
    EXPECT_EQ(NombreArchivo(QStringLiteral("/envio.d/US0309")), QString());
    EXPECT_EQ(NombreDirectorio(QStringLiteral("US0309.txt")), QString());
}
