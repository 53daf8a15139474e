// A routine of the run services that calls a report routine declared by hand:
// the include check cannot see it, the link check must refuse it.
int report_line_count();
int frame_asks_the_report() { return report_line_count(); }
