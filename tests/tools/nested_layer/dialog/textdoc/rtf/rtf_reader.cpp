// A lower layer kept inside the folder of the layer that uses it.
