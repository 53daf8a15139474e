void lintra_model_placeholder() {}
