#include "db/schema/Esquema.h"
#include "db/CopiaVigente.h"
#include "db/MarcaCopias.h"
#include "db/FilasValidacion.h"

namespace norvane::esquema {

namespace {

void crearTodas(ContextoMigracion &ctx, const QList<Tabla> &tablas)
{
    for (const Tabla &t : tablas)
        ctx.crearTabla(t);
}

// The invoices' copy triggers written again in their current form.
void rehacerMarcaDeCopias(ContextoMigracion &ctx)
{
    const Dialect &d = ctx.dialecto();
    for (const QString &s : sentenciasQuitarMarcaDeCopias(d))
        ctx.ejecutar(s);
    for (const QString &s : sentenciasMarcaDeCopias(d))
        ctx.ejecutar(s);
}

} // namespace

QList<Migracion> todasLasMigraciones()
{
    QList<Migracion> m;
    m << Migracion{QStringLiteral("0001_base"), QStringLiteral("Tablas base"), [](ContextoMigracion &ctx) {
                       crearTodas(ctx, tablasSeguridad());
                       crearTodas(ctx, tablasCodigo());
                       crearTodas(ctx, tablasInstitucion());
                   }};
    m << Migracion{QStringLiteral("0002_semillas"), QStringLiteral("Tablas de códigos"),
                   [](ContextoMigracion &ctx) {
                       for (const Semilla &s : semillasCodigo())
                           cargarSemilla(ctx, s);
                   },
                   true};
    m << Migracion{QStringLiteral("0003_registros"),
                   QStringLiteral("Registros RIPS cargados y tablas de cargue"), [](ContextoMigracion &ctx) {
                       crearTodas(ctx, tablasRips());
                       crearTodas(ctx, tablasTrabajo());
                   }};
    m << Migracion{QStringLiteral("0004_recepcion"), QStringLiteral("Recepción de remisiones"),
                   [](ContextoMigracion &ctx) { crearTodas(ctx, tablasRemision()); }};
    m << Migracion{QStringLiteral("0014_intentos_ingreso"), QStringLiteral("Intentos fallidos de ingreso"),
                   [](ContextoMigracion &ctx) { crearTodas(ctx, tablasIntentos()); }};
    m << Migracion{QStringLiteral("0015_referencia"), QStringLiteral("Medicamentos, CUPS, tarifas y límites de diagnósticos"),
                   [](ContextoMigracion &ctx) { esquema::completarTablasReferencia(ctx); }, true};
    m << Migracion{QStringLiteral("0017_contratos"), QStringLiteral("Contratos, auditores y portafolios"),
                   [](ContextoMigracion &ctx) {
                       crearTodas(ctx, tablasContrato());
                       agregarTarifasCatalogos(ctx);
                       cargarSemilla(ctx, semillaTiposRecurso());
                   }};
    m << Migracion{QStringLiteral("0018_carta_control"), QStringLiteral("Carta de control de facturación"),
                   [](ContextoMigracion &ctx) { crearTodas(ctx, tablasCartaControl()); }};
    m << Migracion{QStringLiteral("0020_institucion"), QStringLiteral("Institución, portafolio y camas"),
                   [](ContextoMigracion &ctx) {
                       ampliarInstitucion(ctx);
                       crearTodas(ctx, tablasPortafolioInstitucion());
                   }};
    m << Migracion{QStringLiteral("0020_semillas_institucion"), QStringLiteral("Catálogos de la institución"),
                   [](ContextoMigracion &ctx) {
                       for (const Semilla &s : semillasInstitucion())
                           cargarSemilla(ctx, s);
                   },
                   true};
    // The export joins every service row to its invoice on the whole key.
    m << Migracion{QStringLiteral("0022_indices_exportacion"), QStringLiteral("Índices de la exportación"),
                   [](ContextoMigracion &ctx) {
                       ctx.crearIndice(QStringLiteral("Rips_Servicios_Facturados"),
                                       Indice{QStringLiteral("IX_Rips_Servicios_Facturados_Clave"),
                                              {QStringLiteral("Cod_IPS"), QStringLiteral("Num_Factura"),
                                               QStringLiteral("Remision")}});
                   }};
    m << Migracion{QStringLiteral("0024_salud_publica"), QStringLiteral("Reportes de salud pública"),
                   estructuraSalud};
    m << Migracion{QStringLiteral("0024_salud_publica_semillas"),
                   QStringLiteral("Grupos de diagnósticos y población para salud pública"), semillasSalud, true};
    m << Migracion{QStringLiteral("0027_indicadores"), QStringLiteral("Indicadores de incidencia y prevalencia"),
                   [](ContextoMigracion &ctx) { crearOCompletar(ctx, tablaIndicadores()); }};
    m << Migracion{QStringLiteral("0034_afiliacion"), QStringLiteral("Tablas de la exportación de afiliación"),
                   [](ContextoMigracion &ctx) {
                       for (const Tabla &t : tablasExportacionAfiliacion())
                           crearOCompletar(ctx, t);
                       // The EPS of the solidarity-fund file are the administrators of type 3.
                       crearOCompletar(ctx, Tabla(QStringLiteral("Administradoras_Salud")).entero(QStringLiteral("Tipo_EAS")));
                   }};
    m << Migracion{QStringLiteral("0035_archivos_afiliacion"),
                   QStringLiteral("Tablas de los archivos de afiliación y contratos"), [](ContextoMigracion &ctx) {
                       for (const Tabla &t : tablasArchivosAfiliacion())
                           crearOCompletar(ctx, t);
                   }};
    m << Migracion{QStringLiteral("0031_control_vinculados"), QStringLiteral("Reportes de control de vinculados"),
                   [](ContextoMigracion &ctx) {
                       for (const Tabla &t : tablasControl())
                           crearOCompletar(ctx, t);
                       // The linked users with the provider of each of their invoices, as
                       // the payments report reads them.
                       ctx.db().ejecutar(QStringLiteral(
                           "CREATE VIEW Rips_Usuario_Afil AS SELECT DISTINCT V.TIPO_DOC, V.NUM_DOC, V.MUNICIPIO, "
                           "V.PRIMER_NOMBRE, V.SEGUNDO_NOMBRE, V.PRIMER_APELLIDO, V.SEGUNDO_APELLIDO, V.NIVEL_SISBEN, "
                           "F.NUM_FAC, F.FECHA_FAC, F.IPS AS Cod_IPS FROM RIPS_USUARIOS_VINCULADOS V INNER JOIN "
                           "RIPS_USUARIOS_FACTURAS F ON F.TIPO_DOC = V.TIPO_DOC AND F.NUM_DOC = V.NUM_DOC"));
                   }};
    // The per-person query finds a person's records by document.
    m << Migracion{QStringLiteral("0033_indices_consulta"), QStringLiteral("Índices de la consulta por usuario"),
                   [](ContextoMigracion &ctx) {
                       for (const char *t : {"Rips_Consulta", "Rips_Procedimiento", "Rips_Medicamentos", "Rips_Urgencia",
                                             "Rips_Hospitalizacion", "Rips_Otros_Servicios"}) {
                           const QString tabla = QString::fromLatin1(t);
                           ctx.crearIndice(tabla, Indice{QStringLiteral("IX_%1_Persona").arg(tabla),
                                                         {QStringLiteral("Num_Documento"), QStringLiteral("Tipo_Documento")}});
                       }
                       ctx.crearIndice(QStringLiteral("Rips_Recien_Nacido"),
                                       Indice{QStringLiteral("IX_Rips_Recien_Nacido_Madre"),
                                              {QStringLiteral("Num_Documento_Madre"), QStringLiteral("Tipo_Documento_Madre")}});
                   }};
    // Reports and exports select a period on a service's own date: an index
    // keeps the rows read to the period's, however many years are stored.
    m << Migracion{QStringLiteral("0069_indices_periodo"), QStringLiteral("Índices de las fechas de los servicios"),
                   [](ContextoMigracion &ctx) {
                       const std::pair<const char *, const char *> fechas[] = {
                           {"Rips_Consulta", "Fecha_Consulta"},
                           {"Rips_Procedimiento", "Fecha_Procedimiento"},
                           {"Rips_Urgencia", "Fecha_Ingreso"},
                           {"Rips_Hospitalizacion", "Fecha_Ingreso"},
                           {"Rips_Hospitalizacion", "Fecha_Egreso"},
                           {"Rips_Recien_Nacido", "Fecha_Nacimiento"},
                           {"Rips_Servicios_Facturados", "Fecha_Factura"},
                           {"Rips_Servicios_Facturados", "Fecha_Inicio"},
                       };
                       for (const auto &[t, c] : fechas) {
                           const QString tabla = QString::fromLatin1(t);
                           const QString columna = QString::fromLatin1(c);
                           ctx.crearIndice(tabla, Indice{QStringLiteral("IX_%1_%2").arg(tabla, columna), {columna}});
                       }
                   }};
    // The emergency returns' percentage selects visits by their exit from
    // observation.
    m << Migracion{QStringLiteral("0069_indice_salida_urgencia"), QStringLiteral("Índice de la salida de urgencias"),
                   [](ContextoMigracion &ctx) {
                       ctx.crearIndice(QStringLiteral("Rips_Urgencia"),
                                       Indice{QStringLiteral("IX_Rips_Urgencia_Fecha_Salida_Obs"),
                                              {QStringLiteral("Fecha_Salida_Obs")}});
                   }};
    // The reception's control and the statistics pick a month's remissions
    // by their report or remission date.
    m << Migracion{QStringLiteral("0074_indices_fechas_remision"), QStringLiteral("Índices de las fechas de las remisiones"),
                   [](ContextoMigracion &ctx) {
                       for (const char *c : {"Fecha_Reporte", "Fecha_Remision"}) {
                           const QString columna = QString::fromLatin1(c);
                           ctx.crearIndice(QStringLiteral("Rips_Remision"),
                                           Indice{QStringLiteral("IX_Rips_Remision_%1").arg(columna), {columna}});
                       }
                   }};
    // The quality and concordance statistics read the rows of a month's
    // remissions from these indexes alone, without the table: the server
    // then prefers them, per remission, to a pass over every remission's.
    m << Migracion{QStringLiteral("0074_indices_calidad_archivos"),
                   QStringLiteral("Índices de la calidad y los archivos de las remisiones"), [](ContextoMigracion &ctx) {
                       ctx.crearIndice(QStringLiteral("Rips_Calidad"),
                                       Indice{QStringLiteral("IX_Rips_Calidad_Totales"),
                                              {QStringLiteral("Remision_Calidad"), QStringLiteral("Cod_Tabla"),
                                               QStringLiteral("Cod_Variable"), QStringLiteral("Cod_IPS"),
                                               QStringLiteral("Total_Validos"), QStringLiteral("Total_Invalidos"),
                                               QStringLiteral("Total_Vacios")}});
                       ctx.crearIndice(QStringLiteral("Rips_Remision_Archivos"),
                                       Indice{QStringLiteral("IX_Rips_Remision_Archivos_Cifras"),
                                              {QStringLiteral("Remision"), QStringLiteral("Cod_Remision"),
                                               QStringLiteral("Cod_Tabla"), QStringLiteral("Archivo"),
                                               QStringLiteral("Registros_Control"), QStringLiteral("Registros_Leidos"),
                                               QStringLiteral("Registros_Buenos"), QStringLiteral("Registros_Rechazados"),
                                               QStringLiteral("Observacion")}});
                   }};
    // The export selects grouped descriptions by their load date.
    m << Migracion{QStringLiteral("0071_indice_fecha_agrupada"),
                   QStringLiteral("Índice de la fecha de carga de la descripción agrupada"), [](ContextoMigracion &ctx) {
                       ctx.crearIndice(QStringLiteral("Rips_Descripcion_Agrupada"),
                                       Indice{QStringLiteral("IX_Rips_Descripcion_Agrupada_Fecha_Sistema"),
                                              {QStringLiteral("Fecha_Sistema")}});
                   }};
    m << Migracion{QStringLiteral("0032_estadisticas_alarmas"),
                   QStringLiteral("Tablas de la detección de alarmas y totales de calidad"), [](ContextoMigracion &ctx) {
                       for (const Tabla &t : tablasAlarmas())
                           crearOCompletar(ctx, t);
                       // The quality statistics show each variable's share of the records read.
                       ctx.ejecutar(QStringLiteral(
                           "CREATE VIEW Rips_Calidad_Totales AS SELECT Remision_Calidad, Cod_IPS, Cod_Tabla, Cod_Variable, "
                           "Total_Validos, Total_Invalidos, Total_Vacios, "
                           "Total_Validos + Total_Invalidos + Total_Vacios AS Total_Registros FROM Rips_Calidad"));
                   }};
    m << Migracion{QStringLiteral("0030_cie9_grupos"), QStringLiteral("Grupos de diagnósticos CIE 9"), estructuraCie9};
    m << Migracion{QStringLiteral("0030_cie9_grupos_semillas"), QStringLiteral("Los 17 grupos de la CIE 9"),
                   semillasCie9, true};
    m << Migracion{QStringLiteral("0050_referencia_revisada"),
                   QStringLiteral("Medicamentos, tipos de documento posteriores y grupos 298 revisados"),
                   [](ContextoMigracion &ctx) {
                       completarMedicamentos(ctx);
                       completarTiposDocumento(ctx);
                       corregirGrupos298(ctx);
                   },
                   true};
    // The public-health reports count a service by its municipality's
    // regional: a database without any gets the departments as regionals.
    m << Migracion{QStringLiteral("0049_regionales"), QStringLiteral("Una regional por departamento"),
                   sembrarRegionales, true};
    // Case-insensitive texts on PostgreSQL by collation instead of CITEXT.
    m << Migracion{QStringLiteral("0051_textos_sin_citext"), QStringLiteral("Textos sin distinción de mayúsculas"),
                   [](ContextoMigracion &ctx) {
                       ctx.dialecto().convertirTextos(ctx.db(), [&ctx](const QString &t) { ctx.avisar(t); });
                   }};
    // Earlier builds deleted a contract without its portfolio, which a new
    // contract of the same number then inherited.
    m << Migracion{QStringLiteral("0056_portafolio_sin_contrato"),
                   QStringLiteral("Portafolio de contratos eliminados"), [](ContextoMigracion &ctx) {
                       ctx.ejecutar(QStringLiteral(
                           "DELETE FROM Portafolio_Servicios_V WHERE Num_Contrato IS NOT NULL AND NOT EXISTS "
                           "(SELECT 1 FROM Contrato_Institucion_V C WHERE C.Num_Contrato = "
                           "Portafolio_Servicios_V.Num_Contrato)"));
                   }};
    // An invoice the load without duplicate control stored in several
    // remissions (a corrected re-send) counts once in the reports, with the
    // values of the copy loaded last: every reload rewrites a remission's
    // rows, so their server time orders the loads; one same second goes to
    // the higher remission number (the provider numbers its sends in
    // order); a row without time was not stored by a load and comes first.
    // Rows of one remission and second all stay: readers take one value
    // per invoice from them.
    m << Migracion{QStringLiteral("0070_factura_vigente"), QStringLiteral("Copia vigente de cada factura"),
                   [](ContextoMigracion &ctx) {
                       ctx.ejecutar(QStringLiteral(
                           "CREATE VIEW Rips_Facturas_Vigentes AS SELECT S.* FROM Rips_Servicios_Facturados S "
                           "WHERE (S.Tipo_RIPS IS NULL OR S.Tipo_RIPS <> 'V') AND NOT EXISTS (SELECT 1 FROM "
                           "Rips_Servicios_Facturados L WHERE L.Cod_IPS = S.Cod_IPS AND L.Num_Factura = S.Num_Factura "
                           "AND (L.Tipo_RIPS IS NULL OR L.Tipo_RIPS <> 'V') AND (L.Fecha_Sistema > S.Fecha_Sistema "
                           "OR (L.Fecha_Sistema IS NOT NULL AND S.Fecha_Sistema IS NULL) OR ((L.Fecha_Sistema = "
                           "S.Fecha_Sistema OR (L.Fecha_Sistema IS NULL AND S.Fecha_Sistema IS NULL)) AND "
                           "L.Remision > S.Remision)))"));
                   }};
    // The same rule, asked as a value of each row read: PostgreSQL turned the
    // NOT EXISTS into an anti-join that hashed every invoice stored, however
    // few the statement selected; a scalar subquery stays a look-up of the
    // row's own invoice through its index.
    m << Migracion{QStringLiteral("0073_factura_vigente_por_clave"),
                   QStringLiteral("Copia vigente de cada factura buscada por su clave"), [](ContextoMigracion &ctx) {
                       ctx.ejecutar(QStringLiteral("DROP VIEW Rips_Facturas_Vigentes"));
                       ctx.ejecutar(
                           QStringLiteral("CREATE VIEW Rips_Facturas_Vigentes AS SELECT S.* FROM Rips_Servicios_Facturados S "
                                          "WHERE (S.Tipo_RIPS IS NULL OR S.Tipo_RIPS <> 'V') AND (")
                           + ctx.dialecto().limitar(
                               QStringLiteral("SELECT 1 FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = S.Cod_IPS AND "
                                              "L.Num_Factura = S.Num_Factura AND (L.Tipo_RIPS IS NULL OR L.Tipo_RIPS <> 'V') "
                                              "AND (L.Fecha_Sistema > S.Fecha_Sistema OR (L.Fecha_Sistema IS NOT NULL AND "
                                              "S.Fecha_Sistema IS NULL) OR ((L.Fecha_Sistema = S.Fecha_Sistema OR "
                                              "(L.Fecha_Sistema IS NULL AND S.Fecha_Sistema IS NULL)) AND L.Remision > "
                                              "S.Remision))"),
                               1)
                           + QStringLiteral(") IS NULL"));
                   }};
    // The payments to linked persons read the period's invoices that a
    // linked person's invoice names: each looked up by provider and number.
    m << Migracion{QStringLiteral("0073_indice_facturas_vinculados"),
                   QStringLiteral("Índice de las facturas de los usuarios vinculados"), [](ContextoMigracion &ctx) {
                       ctx.crearIndice(QStringLiteral("RIPS_USUARIOS_FACTURAS"),
                                       Indice{QStringLiteral("IX_Rips_Usuarios_Facturas_Factura"),
                                              {QStringLiteral("IPS"), QStringLiteral("NUM_FAC")}});
                   }};
    // A month's invoices are read with a look-up of their copies per row;
    // on a large database PostgreSQL split the month's few pages among
    // parallel workers, whose start-up cost more than the whole read.
    m << Migracion{QStringLiteral("0073_facturas_sin_lectura_paralela"),
                   QStringLiteral("Facturas leídas sin procesos paralelos"), [](ContextoMigracion &ctx) {
                       const QString sql = ctx.dialecto().sinLecturaParalela(QStringLiteral("Rips_Servicios_Facturados"));
                       if (!sql.isEmpty())
                           ctx.ejecutar(sql);
                   }};
    // A validate-only run deletes its rows marked "V" when it ends, by its
    // operator and start time: an index of those rows alone keeps the
    // delete off the records of every remission stored.
    m << Migracion{QStringLiteral("0076_indices_validacion"), QStringLiteral("Índices de las filas de validación"),
                   [](ContextoMigracion &ctx) {
                       for (const char *t : {"Rips_Usuario", "Rips_Servicios_Facturados", "Rips_Totales"}) {
                           const QString tabla = QString::fromLatin1(t);
                           ctx.ejecutar(ctx.dialecto().crearIndiceParcial(
                               QStringLiteral("IX_%1_Validacion").arg(tabla), tabla,
                               {QStringLiteral("Cod_Usuario"), QStringLiteral("Fecha_Sistema")},
                               QStringLiteral("Tipo_RIPS = 'V'")));
                       }
                   }};
    // A load joins the repeated grouped descriptions of its own remissions:
    // found by remission, not among every one stored.
    m << Migracion{QStringLiteral("0076_indice_agrupada_remision"),
                   QStringLiteral("Índice de las descripciones agrupadas por remisión"), [](ContextoMigracion &ctx) {
                       ctx.crearIndice(QStringLiteral("Rips_Descripcion_Agrupada"),
                                       Indice{QStringLiteral("IX_Rips_Descripcion_Agrupada_Remision"),
                                              {QStringLiteral("Remision")}});
                   }};
    // A procedure's readmissions are the person's admissions at the same
    // provider after it: found by person, provider and date, not among
    // every admission the person had in the years before.
    m << Migracion{QStringLiteral("0082_indice_ingreso_persona"),
                   QStringLiteral("Índice de las hospitalizaciones por persona, prestador y fecha de ingreso"),
                   [](ContextoMigracion &ctx) {
                       ctx.crearIndice(QStringLiteral("Rips_Hospitalizacion"),
                                       Indice{QStringLiteral("IX_Rips_Hospitalizacion_Persona_Ingreso"),
                                              {QStringLiteral("Num_Documento"), QStringLiteral("Tipo_Documento"),
                                               QStringLiteral("Cod_IPS"), QStringLiteral("Fecha_Ingreso")}});
                   }};
    // An export or report of one provider selects its rows of a period: on
    // its provider's index alone it reads every year the provider sent, on
    // the date's every provider's rows of the period.
    m << Migracion{QStringLiteral("0087_indices_prestador_fecha"),
                   QStringLiteral("Índices de las fechas de los servicios por prestador"), [](ContextoMigracion &ctx) {
                       if (ctx.dialecto().combinaIndices())
                           return;
                       const std::pair<const char *, const char *> fechas[] = {
                           {"Rips_Consulta", "Fecha_Consulta"},
                           {"Rips_Procedimiento", "Fecha_Procedimiento"},
                           {"Rips_Hospitalizacion", "Fecha_Egreso"},
                           {"Rips_Recien_Nacido", "Fecha_Nacimiento"},
                           {"Rips_Servicios_Facturados", "Fecha_Inicio"},
                           {"Rips_Descripcion_Agrupada", "Fecha_Sistema"},
                       };
                       for (const auto &[t, c] : fechas) {
                           const QString tabla = QString::fromLatin1(t);
                           const QString nombre = QStringLiteral("IX_%1_Prestador_Fecha").arg(tabla);
                           ctx.crearIndice(tabla, Indice{nombre, {QStringLiteral("Cod_IPS"), QString::fromLatin1(c)}});
                           // Else a report joining the providers to their
                           // services takes it for a rare provider's rows.
                           ctx.dialecto().analizarIndice(ctx.db(), nombre);
                       }
                   }};
    // A public-health report looks up the user that each service's own
    // remission stored. Led by the remission, the users of a period's
    // remissions lie together in the index, not among every year each
    // person was stored; and it holds every column the reports read of
    // them, so no look-up reads the table.
    m << Migracion{QStringLiteral("0089_indice_usuarios_remision"),
                   QStringLiteral("Índice de los usuarios de cada remisión"), [](ContextoMigracion &ctx) {
                       if (!ctx.dialecto().guardaIndicesDeLectura())
                           return;
                       const QString indice = QStringLiteral("IX_Rips_Usuario_Remision_Persona");
                       ctx.crearIndice(
                           QStringLiteral("Rips_Usuario"),
                           Indice{indice,
                                  {QStringLiteral("Remision"), QStringLiteral("Tipo_Documento"),
                                   QStringLiteral("Num_Documento"), QStringLiteral("Tipo_RIPS"),
                                   QStringLiteral("Cod_EAS"), QStringLiteral("Tipo_Usuario"), QStringLiteral("Edad"),
                                   QStringLiteral("Tipo_Edad"), QStringLiteral("Sexo"),
                                   QStringLiteral("Cod_Departamento"), QStringLiteral("Cod_Municipio"),
                                   QStringLiteral("Zona")}});
                       // Else SQLite keeps the person-led index.
                       ctx.dialecto().analizarIndice(ctx.db(), indice);
                   }};
    // Reports count an invoice's stored copies for each invoice row they
    // list. Led by the provider, every step of that look-up compared the
    // same provider code before the number; led by the number, it settles
    // on the number.
    m << Migracion{QStringLiteral("0090_indice_numero_factura"),
                   QStringLiteral("Índice de las facturas por número y prestador"), [](ContextoMigracion &ctx) {
                       const QString indice = QStringLiteral("IX_Rips_Servicios_Facturados_Numero");
                       ctx.crearIndice(QStringLiteral("Rips_Servicios_Facturados"),
                                       Indice{indice, {QStringLiteral("Num_Factura"), QStringLiteral("Cod_IPS")}});
                       ctx.dialecto().analizarIndice(ctx.db(), indice);
                   }};
    // Public-health reports read a period's services and the few columns
    // that find their user and count them. On the date alone, each service
    // is then read from the table, on a page of other months' rows once
    // years of loads lie together. The date's index holds those columns
    // too, so a period's rows are read together. Widened in place, not
    // doubled: beside it, the narrower index of the same date could win on
    // sampled statistics.
    m << Migracion{QStringLiteral("0094_indices_periodo_servicios"),
                   QStringLiteral("Índices de las fechas de los servicios con las columnas de los reportes"),
                   [](ContextoMigracion &ctx) {
                       if (!ctx.dialecto().guardaIndicesDeLectura())
                           return;
                       const QStringList usuario{QStringLiteral("Remision"), QStringLiteral("Tipo_Documento"),
                                                 QStringLiteral("Num_Documento"), QStringLiteral("Origen_Rips"),
                                                 QStringLiteral("Cod_IPS")};
                       const struct
                       {
                           const char *tabla;
                           const char *fecha;
                           QStringList leidas;
                       } fechas[] = {
                           {"Rips_Consulta", "Fecha_Consulta",
                            {QStringLiteral("Cod_Dx_Principal"), QStringLiteral("Causa_Externa"),
                             QStringLiteral("Num_Factura"), QStringLiteral("Cod_Consulta")}},
                           {"Rips_Procedimiento", "Fecha_Procedimiento", {}},
                           {"Rips_Urgencia", "Fecha_Ingreso",
                            {QStringLiteral("Cod_Dx_Salida"), QStringLiteral("Causa_Externa"),
                             QStringLiteral("Num_Factura")}},
                           {"Rips_Hospitalizacion", "Fecha_Ingreso", {QStringLiteral("Causa_Externa")}},
                       };
                       for (const auto &f : fechas) {
                           const QString tabla = QString::fromLatin1(f.tabla);
                           const QString fecha = QString::fromLatin1(f.fecha);
                           const QString nombre = QStringLiteral("IX_%1_%2").arg(tabla, fecha);
                           ctx.ejecutar(QStringLiteral("DROP INDEX IF EXISTS ") + nombre);
                           ctx.crearIndice(tabla, Indice{nombre, QStringList{fecha} + usuario + f.leidas});
                           ctx.dialecto().analizarIndice(ctx.db(), nombre);
                       }
                   }};
    // With a period, the server's export asks first whether the entity it
    // exports has a user that meets the option at all: through this index
    // one look-up, not a pass over every user ever stored. Only where that
    // question is asked (each line's user looked up by its index).
    m << Migracion{QStringLiteral("0099_indice_usuarios_entidad"),
                   QStringLiteral("Índice de los usuarios por entidad"), [](ContextoMigracion &ctx) {
                       if (ctx.dialecto().buscarPorFila().isEmpty())
                           return;
                       ctx.crearIndice(QStringLiteral("Rips_Usuario"),
                                       Indice{QStringLiteral("IX_Rips_Usuario_Entidad"), {QStringLiteral("Cod_EAS")}});
                   }};
    // The copy loaded last, as one row per invoice: remission numbers are
    // not padded, so within one second the longer number is the higher one
    // (a text compare put 9 after 10); copies equal in time and remission
    // (stored twice by one load) give the row of the higher value, then the
    // engine's row identity, whole, never a column of each. Still a look-up
    // of each row's invoice through its index, as above; an invoice stored
    // once, most of them, is told by a count of its index entries alone.
    // Asked as the exception (NOT), the planner expects most rows to pass.
    m << Migracion{QStringLiteral("0100_factura_vigente_unica"), QStringLiteral("Una copia vigente por factura"),
                   [](ContextoMigracion &ctx) {
                       const Dialect &d = ctx.dialecto();
                       ctx.ejecutar(QStringLiteral("DROP VIEW Rips_Facturas_Vigentes"));
                       const QStringList orden{
                           d.nulosAlFinal(QStringLiteral("L.Fecha_Sistema DESC")),
                           d.longitud(QStringLiteral("L.Remision")) + QStringLiteral(" DESC"),
                           QStringLiteral("L.Remision DESC"),
                           d.nulosAlFinal(QStringLiteral("L.Neto_Pagar_Contratante DESC")),
                           d.nulosAlFinal(QStringLiteral("L.Copago DESC")),
                           d.idFila(QStringLiteral("L")) + QStringLiteral(" DESC")};
                       ctx.ejecutar(QStringLiteral("CREATE VIEW Rips_Facturas_Vigentes AS SELECT S.* FROM "
                                                   "Rips_Servicios_Facturados S WHERE ")
                                    + sinFilasValidacion(QStringLiteral("S")) + QStringLiteral(" AND ")
                                    + QStringLiteral("NOT ((SELECT COUNT(*) FROM Rips_Servicios_Facturados O WHERE "
                                                     "O.Cod_IPS = S.Cod_IPS AND O.Num_Factura = S.Num_Factura) > 1 AND ")
                                    + d.idFila(QStringLiteral("S")) + QStringLiteral(" <> (")
                                    + d.limitar(QStringLiteral("SELECT ") + d.idFila(QStringLiteral("L"))
                                                    + QStringLiteral(" FROM Rips_Servicios_Facturados L WHERE L.Cod_IPS = "
                                                                     "S.Cod_IPS AND L.Num_Factura = S.Num_Factura AND ")
                                                    + sinFilasValidacion(QStringLiteral("L")) + QStringLiteral(" ORDER BY ")
                                                    + orden.join(QStringLiteral(", ")),
                                                1)
                                    + QStringLiteral("))"));
                   }};
    // A linked person is paired with an invoice by the records of its
    // current copy, and shown with the names that copy's remission stored:
    // the person's rows and the pairs keep their remission. Those built
    // before have none: emptied, the control window builds them again.
    m << Migracion{QStringLiteral("0100_vinculados_por_remision"),
                   QStringLiteral("Usuarios vinculados y sus facturas por remisión"), [](ContextoMigracion &ctx) {
                       for (const char *t : {"RIPS_USUARIOS_VINCULADOS", "RIPS_TEMP", "RIPS_USUARIOS_SGSS",
                                             "RIPS_USUARIOS_FACTURAS", "RIPS_TEMP_FACTURAS"}) {
                           const QString tabla = QString::fromLatin1(t);
                           ctx.agregarColumna(tabla, Columna{QStringLiteral("REMISION"), TipoColumna::Texto, 30});
                           ctx.ejecutar(QStringLiteral("DELETE FROM ") + tabla);
                       }
                       ctx.ejecutar(QStringLiteral("DROP VIEW Rips_Usuario_Afil"));
                       ctx.ejecutar(QStringLiteral(
                           "CREATE VIEW Rips_Usuario_Afil AS SELECT DISTINCT V.TIPO_DOC, V.NUM_DOC, V.MUNICIPIO, "
                           "V.PRIMER_NOMBRE, V.SEGUNDO_NOMBRE, V.PRIMER_APELLIDO, V.SEGUNDO_APELLIDO, V.NIVEL_SISBEN, "
                           "F.NUM_FAC, F.FECHA_FAC, F.IPS AS Cod_IPS FROM RIPS_USUARIOS_VINCULADOS V INNER JOIN "
                           "RIPS_USUARIOS_FACTURAS F ON F.TIPO_DOC = V.TIPO_DOC AND F.NUM_DOC = V.NUM_DOC AND "
                           "F.REMISION = V.REMISION"));
                   }};
    // The copy loaded last as the rule of every report states it: within
    // one second, the higher remission as a number, its leading zeros left
    // out, so that a provider's "009" comes before its "10".
    m << Migracion{QStringLiteral("0090_factura_vigente_numero_remision"),
                   QStringLiteral("Copia vigente por el número de la remisión"), [](ContextoMigracion &ctx) {
                       ctx.ejecutar(QStringLiteral("DROP VIEW Rips_Facturas_Vigentes"));
                       ctx.ejecutar(QStringLiteral("CREATE VIEW Rips_Facturas_Vigentes AS ")
                                    + consultaFacturasVigentesOrdenadas(ctx.dialecto()));
                   }};
    // Service records a validate-only run left count nowhere: a report asks
    // whether a table holds any through these indexes, empty in a database
    // that has none, before it adds the condition to its reads.
    m << Migracion{QStringLiteral("0090_indices_validacion_registros"),
                   QStringLiteral("Índices de los registros de validación"), [](ContextoMigracion &ctx) {
                       for (const char *t : {"Rips_Consulta", "Rips_Procedimiento", "Rips_Urgencia",
                                             "Rips_Hospitalizacion", "Rips_Recien_Nacido", "Rips_Medicamentos",
                                             "Rips_Otros_Servicios"}) {
                           const QString tabla = QString::fromLatin1(t);
                           ctx.ejecutar(ctx.dialecto().crearIndiceParcial(QStringLiteral("IX_%1_Validacion").arg(tabla),
                                                                          tabla, {QStringLiteral("Tipo_RIPS")},
                                                                          QStringLiteral("Tipo_RIPS = 'V'")));
                       }
                   }};
    // The linked users' listings: each person's invoices with the names of
    // the remission each pair keeps, once. A report's period and place
    // select the pairs first; the person's rows of that remission are then
    // looked up, not every remission of every person made distinct first.
    m << Migracion{QStringLiteral("0090_vistas_usuarios_identificados"),
                   QStringLiteral("Usuarios identificados con sus facturas"), [](ContextoMigracion &ctx) {
                       const QString pares = QStringLiteral(
                           "F.NUM_FAC, F.FECHA_FAC, F.IPS FROM RIPS_USUARIOS_FACTURAS F CROSS JOIN %1 P WHERE "
                           "P.TIPO_DOC = F.TIPO_DOC AND P.NUM_DOC = F.NUM_DOC AND P.REMISION = F.REMISION");
                       const QString persona = QStringLiteral(
                           "SELECT DISTINCT P.TIPO_DOC, P.NUM_DOC, P.MUNICIPIO, P.PRIMER_NOMBRE, P.SEGUNDO_NOMBRE, "
                           "P.PRIMER_APELLIDO, P.SEGUNDO_APELLIDO, P.SEXO, P.ZONA, P.TIPO_RIPS, ");
                       ctx.ejecutar(QStringLiteral("CREATE VIEW Rips_Usuarios_Vinculados_Facturas AS ") + persona
                                    + QStringLiteral("P.NIVEL_SISBEN, ")
                                    + pares.arg(QStringLiteral("RIPS_USUARIOS_VINCULADOS")));
                       ctx.ejecutar(QStringLiteral("CREATE VIEW Rips_Usuarios_SGSS_Facturas AS ") + persona
                                    + QStringLiteral("P.EAS, P.USUARIO, P.FECHA_AFILIACION, ")
                                    + pares.arg(QStringLiteral("RIPS_USUARIOS_SGSS")));
                   }};
    // Each pair of the linked users is joined to its person's rows of its
    // own remission: the persons' and the pairs' indexes hold it, in place
    // of those of the document alone (the same look-ups by document start
    // them), so that the identification writes no more index entries. Only
    // where a look-up reads the index alone (SQLite): on PostgreSQL each
    // entry written compares one more text without case, which cost the
    // identification more than the listings gained.
    m << Migracion{QStringLiteral("0090_indices_vinculados_remision"),
                   QStringLiteral("Índices de los usuarios vinculados por remisión"), [](ContextoMigracion &ctx) {
                       if (!ctx.dialecto().guardaIndicesDeLectura())
                           return;
                       const std::pair<const char *, const char *> tablas[] = {
                           {"RIPS_USUARIOS_VINCULADOS", "IX_Rips_Usuarios_Vinculados_Doc"},
                           {"RIPS_USUARIOS_SGSS", "IX_Rips_Usuarios_SGSS_Doc"},
                           {"RIPS_USUARIOS_FACTURAS", "IX_Rips_Usuarios_Facturas_Doc"},
                       };
                       for (const auto &[t, i] : tablas) {
                           const QString tabla = QString::fromLatin1(t);
                           ctx.ejecutar(ctx.dialecto().borrarIndice(QString::fromLatin1(i), tabla));
                           ctx.crearIndice(tabla, Indice{QString::fromLatin1(i) + QStringLiteral("_Remision"),
                                                         {QStringLiteral("NUM_DOC"), QStringLiteral("TIPO_DOC"),
                                                          QStringLiteral("REMISION")}});
                       }
                   }};
    // Which copy of an invoice is current is settled as copies are written,
    // not asked again by every report: each copy carries whether another
    // replaced it, and the replaced ones have an index of their own. The
    // flags are set and kept from the next step on.
    m << Migracion{QStringLiteral("0090_copias_reemplazadas"), QStringLiteral("Copias reemplazadas de las facturas"),
                   [](ContextoMigracion &ctx) {
                       const Dialect &d = ctx.dialecto();
                       const QString tabla = QStringLiteral("Rips_Servicios_Facturados");
                       ctx.agregarColumna(tabla, Columna{QStringLiteral("Copia_Reemplazada"), TipoColumna::Entero, 0, 0,
                                                         true, QStringLiteral("0")});
                       ctx.ejecutar(d.crearIndiceParcial(QStringLiteral("IX_Rips_Facturas_Reemplazadas"), tabla,
                                                         {QStringLiteral("Remision"), QStringLiteral("Cod_IPS"),
                                                          QStringLiteral("Num_Factura")},
                                                         QStringLiteral("Copia_Reemplazada = 1")));
                       ctx.ejecutar(QStringLiteral("DROP VIEW Rips_Facturas_Vigentes"));
                       ctx.ejecutar(QStringLiteral("CREATE VIEW Rips_Facturas_Vigentes AS ") + consultaFacturasVigentes());
                   }};
    // A new copy is compared with its invoice's current copy alone, found
    // by an index of the marked ones, and the copies of one invoice are
    // marked under the invoices' turn; flags that loads at once left wrong
    // are set again.
    m << Migracion{QStringLiteral("0096_copia_vigente_por_turno"),
                   QStringLiteral("Copia vigente marcada por turno de facturas"), [](ContextoMigracion &ctx) {
                       const Dialect &d = ctx.dialecto();
                       for (const QString &s : sentenciasQuitarMarcaDeCopias(d))
                           ctx.ejecutar(s);
                       ctx.ejecutar(d.crearIndiceParcial(QStringLiteral("IX_Rips_Facturas_Copias_Vigentes"),
                                                         QStringLiteral("Rips_Servicios_Facturados"),
                                                         {QStringLiteral("Num_Factura"), QStringLiteral("Cod_IPS"),
                                                          QStringLiteral("Copia_Reemplazada")},
                                                         QStringLiteral("Copia_Reemplazada IN (2, 3)")));
                       for (const QString &s : sentenciasMarcarCopias(d))
                           ctx.ejecutar(s);
                       for (const QString &s : sentenciasMarcaDeCopias(d))
                           ctx.ejecutar(s);
                   }};
    // A load's bulk insert brings each copy's flag, and its trigger turns
    // only what the new copies replaced.
    m << Migracion{QStringLiteral("0096_marcas_de_la_carga"), QStringLiteral("Marcas de copia traidas por la carga"),
                   rehacerMarcaDeCopias};
    // On PostgreSQL that insert also turns the copy each new one replaced,
    // and its trigger no longer looks it up again.
    m << Migracion{QStringLiteral("0097_vueltas_de_la_carga"), QStringLiteral("Copias reemplazadas vueltas por la carga"),
                   [](ContextoMigracion &ctx) {
                       if (ctx.dialecto().producto() == Producto::PostgreSQL)
                           rehacerMarcaDeCopias(ctx);
                   }};
    // The invoices' index by provider and number is the head of the one by
    // provider, number and remission, which answers whatever it answered:
    // every invoice stored wrote both, and every copy a re-send replaced
    // wrote both again.
    m << Migracion{QStringLiteral("0098_indice_repetido_de_facturas"),
                   QStringLiteral("Índice repetido de las facturas retirado"), [](ContextoMigracion &ctx) {
                       ctx.ejecutar(ctx.dialecto().borrarIndice(QStringLiteral("IX_Rips_Servicios_Facturados_Factura"),
                                                                QStringLiteral("Rips_Servicios_Facturados")));
                   }};
    // On SQLite a copy written by an SQL tool beside validate-only rows of
    // its invoice alone was taken for the current one of several: its insert
    // triggers now count those rows as no copy, and the flags they left are
    // cleared.
    m << Migracion{QStringLiteral("0096_copia_junto_a_validaciones"),
                   QStringLiteral("Copias junto a filas de validación"), [](ContextoMigracion &ctx) {
                       if (ctx.dialecto().producto() != Producto::SQLite)
                           return;
                       rehacerMarcaDeCopias(ctx);
                       ctx.ejecutar(sentenciaVigentesSinOtraCopia(ctx.dialecto()));
                   }};
    // On PostgreSQL a write from an SQL tool that holds rows a load will
    // change gives way to the load instead of stopping it.
    m << Migracion{QStringLiteral("0096_turno_que_cede"), QStringLiteral("Escrituras externas que ceden a la carga"),
                   [](ContextoMigracion &ctx) {
                       if (ctx.dialecto().producto() == Producto::PostgreSQL)
                           rehacerMarcaDeCopias(ctx);
                   }};
    // On PostgreSQL every other write of a stored copy (a column outside
    // the order of copies) takes the invoices' turn too, so that no load's
    // turning of a copy meets a change it did not wait for; on both engines
    // the triggers are written again in their current form.
    m << Migracion{QStringLiteral("0110_turno_de_toda_escritura"),
                   QStringLiteral("Toda escritura de facturas por turno"), rehacerMarcaDeCopias};
    return m;
}

} // namespace norvane::esquema
