int report_line_count() { return 0; }
