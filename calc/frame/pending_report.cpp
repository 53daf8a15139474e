// Stand-ins for the report writer (calc/report). The report sections and the
// result export are built there now; nothing is left to stand in for.
