// A layer's folder inside another layer's folder.
