void lintra_report_placeholder() {}
